#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane {

// The installed languages and the dictionary of the chosen one. Every text the game
// window shows is a key in square brackets ("[GAME title]") looked up here.
//
// Languages lie in sub-folders of the text folder ("DATA/text/" of the current
// directory): each has a "main.txt" with the display name on line 1 and the id on
// line 2, and every "*.txt" directly in it is part of its dictionary.
class TTranslate {
public:
    explicit TTranslate(std::filesystem::path TextFolder = "DATA/text");

    // Finds the installed languages and the default language id.
    void Init();
    // Loads one language's dictionary; an index out of range takes the first language.
    // With no language installed the dictionary stays empty and every key shows itself.
    void LoadDictionary(int32_t languageIndex);

    // Index of the id in DirList ignoring letter case, or -1.
    int32_t GetLangID(std::string_view langSTR) const;
    // DirList[langID], or "" for an index out of range.
    std::string GetLangDir(int32_t langID) const;
    // The text of the key; the last of equal keys wins, and an unknown key is its own text.
    std::string GetTR(std::string_view instr) const;

    const std::filesystem::path& TextFolder() const { return FTextFolder; }

    std::vector<std::string> Findex;       // keys, in file and line order
    std::vector<std::string> Flines;       // texts, parallel to Findex
    std::vector<std::string> LanguageList; // display names
    std::vector<std::string> DirList;      // ids, parallel to LanguageList
    std::string defaultLanguage;
    int32_t selectedLanguage = -1;

private:
    std::filesystem::path FTextFolder;
    // The folder each language's main.txt was found in, parallel to DirList. The
    // dictionary is read from there, so that an id naming another folder (or one
    // outside the text folder) cannot redirect the reads.
    std::vector<std::filesystem::path> FFolders;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Key -> index of its last occurrence in Findex.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> FLastIndex;
};

// Created at start-up; nil before.
extern std::unique_ptr<TTranslate> Translate;

// The text lines of a file: line breaks CR LF, LF or CR; a UTF-8 byte-order mark is
// dropped and UTF-16 text (with its mark) is turned into UTF-8. Empty when the file
// cannot be read, is not a regular file or is larger than 64 MiB.
std::vector<std::string> LoadTextLines(const std::filesystem::path& FileName);
// The same rules for text already in memory.
std::vector<std::string> TextLinesFromBytes(std::string bytes);
// A dictionary line: it starts with "[" and holds a "]", the end of its key.
bool IsDictionaryLine(std::string_view line);

// What the start-up language window offers. It shows only when more than one language
// is installed and no language has been chosen yet.
bool LanguageWindowNeeded(const TTranslate& Translation, std::string_view languageID);
// The entry preselected when the window opens: the last language whose id equals the
// default language id, else the first (-1 with no language).
int32_t LanguageWindowDefault(const TTranslate& Translation);
// The id to store in the settings for the chosen entry: the first 20 characters of its
// id, or "" for an index out of range.
std::string LanguageWindowChoice(const TTranslate& Translation, int32_t index);

} // namespace quorvane
