/*
 * Reads the text files that describe sounds and music into recipes, which are maps from key to
 * text plus the file name and line for error messages. One reader takes blocks of key = value
 * lines, the other takes one recipe per line; both get their lines trimmed and without # comments.
 * Values stay text until a caller asks for a number or a list of words, so a missing key or bad
 * number is reported only then, as a runtime_error.
 */
#include "Recipes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvane::content {

namespace {

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> ContentLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Emptied lines are kept, because the readers derive the line number in their messages
        // from the index.
        const auto hash = line.find('#');
        lines.push_back(Trim(hash == std::string::npos ? line : line.substr(0, hash)));
    }
    return lines;
}

} // namespace

const std::string& TRecipe::Text(const std::string& key) const
{
    const auto it = values.find(key);
    if (it == values.end())
        throw std::runtime_error(where + ": missing " + key);
    return it->second;
}

double TRecipe::Number(const std::string& key) const
{
    const std::string& text = Text(key);
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use, so "120bpm" reads three of six characters
    // and is refused here.
    if (used == 0 || used != text.size())
        throw std::runtime_error(where + ": " + key + " is not a number: " + text);
    return v;
}

double TRecipe::Number(const std::string& key, double fallback) const
{
    // The fallback stands in for a missing key; a value that is present but malformed still
    // throws.
    return Has(key) ? Number(key) : fallback;
}

std::vector<std::string> TRecipe::Words(const std::string& key) const
{
    std::istringstream in(Text(key));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::vector<TRecipe> ReadRecipes(const std::filesystem::path& file)
{
    std::vector<TRecipe> recipes;
    const auto lines = ContentLines(file);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = file.filename().string() + ":" + std::to_string(i + 1);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // The text between the brackets is not kept; the line just opens a new recipe.
            recipes.push_back({where, {}});
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || recipes.empty())
            throw std::runtime_error(where + ": expected key = value inside a [block]");
        // Splits at the first =, so a value may contain more of them. A repeated key overwrites
        // the earlier value.
        recipes.back().values[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return recipes;
}

std::vector<TRecipe> ReadRecipeLines(const std::filesystem::path& file)
{
    std::vector<TRecipe> recipes;
    const auto lines = ContentLines(file);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        TRecipe r{file.filename().string() + ":" + std::to_string(i + 1), {}};
        std::istringstream in(lines[i]);
        std::string word;
        in >> r.values["file"] >> r.values["recipe"];
        // Catches a line with a single word, which leaves the recipe name empty.
        if (r.values["recipe"].empty())
            throw std::runtime_error(r.where + ": expected a file name and a recipe");
        while (in >> word) {
            const auto eq = word.find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::runtime_error(r.where + ": expected key=value, got " + word);
            r.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        recipes.push_back(std::move(r));
    }
    return recipes;
}

} // namespace quorvane::content
