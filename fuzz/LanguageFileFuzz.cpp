// Arbitrary bytes as every text file of a language: its main.txt (name and id), its
// dictionary and the default-language file. The language may be refused, but finding and
// loading it must never crash, and every key it gives must look up its own text.

#include "FuzzScratch.h"

#include "core/UTranslate.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace quorvane;

void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::TScratchFolder scratch("text");
    static const std::filesystem::path language = [] {
        std::filesystem::create_directories(scratch.Path / "xx");
        return scratch.Path / "xx";
    }();
    WriteFile(scratch.Path / "defaultlang.txt", data, size);
    WriteFile(language / "main.txt", data, size);

    TTranslate translation(scratch.Path);
    translation.Init();
    const auto lines = TextLinesFromBytes(std::string(reinterpret_cast<const char*>(data), size));
    Expect(translation.DirList.size() == (lines.size() >= 2 ? 1u : 0u));
    translation.LoadDictionary(0);
    Expect(translation.Findex.size() == translation.Flines.size());
    for (const std::string& key : translation.Findex)
        translation.GetTR(key);
    translation.GetLangID(translation.defaultLanguage);
    LanguageWindowDefault(translation);
    Expect(LanguageWindowChoice(translation, 0).size() <= translation.GetLangDir(0).size());
    return 0;
}
