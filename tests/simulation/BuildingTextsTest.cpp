#include "core/UTranslate.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

// Every key the buildings show has its English text in the built pack.
TEST(BuildingTexts, EveryKeyHasAnEnglishText)
{
    TTranslate t(std::string(QV_BUILD_DIR) + "/DATA/text");
    t.Init();
    t.LoadDictionary(t.GetLangID("eng"));
    for (const char* key :
         {"[BUILDING STORAGE ID]", "[BUILDING GARAGE ID]", "[BUILDING PEN ID]", "[BUILDING GREENHOUSE ID]",
          "[BUILDING PRODUCTION ID]", "[ANIMAL PEN]", "[GUI HINT COLLECT STARS]", "[PRODUCTION LACK OF RAW MATERIAL]",
          "[PRODUCTION NO FREE STORAGE SPACE FOR PRODUCT]",
          "[GUI BUILDING CAN'T SELL STORAGE BUILDING BECAUSE OF PRODUCTS]",
          "[GUI BUILDING CAN'T SELL GARAGE BECAUSE THE SLOT REQUIREMENT]"})
        EXPECT_NE(t.GetTR(key), key) << key;
}

} // namespace
} // namespace quorvane
