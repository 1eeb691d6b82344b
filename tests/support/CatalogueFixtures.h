#pragma once

// Shared set-up of the catalogue tests: empty catalogues, and a dictionary of the test's
// own texts in a temporary text folder.

#include "core/DefinitionDispatch.h"
#include "core/DefinitionRecords.h"
#include "core/UTranslate.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane::fixtures {

// Lines of a record written as one text with "\n" between lines.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCatalogues();
        Translate.reset();
    }
    void TearDown() override
    {
        ClearCatalogues();
        Translate.reset();
    }

    // Installs a one-language dictionary made of "[KEY] text" lines.
    void Dictionary(const std::string& lines)
    {
        std::filesystem::create_directories(root / "eng");
        std::ofstream(root / "eng" / "main.txt", std::ios::binary) << "English\neng\n";
        std::ofstream(root / "eng" / "names.txt", std::ios::binary) << lines;
        Translate = std::make_unique<TTranslate>(root);
        Translate->Init();
        Translate->LoadDictionary(0);
    }

    static TDefinitionSource Source(const std::string& recordKey = "item.txt", int32_t mediaFileID = 0)
    {
        return TDefinitionSource{mediaFileID, recordKey};
    }

    TempFolder tempFolder{"catalogue"};
    std::filesystem::path root = tempFolder.path;
};

} // namespace quorvane::fixtures
