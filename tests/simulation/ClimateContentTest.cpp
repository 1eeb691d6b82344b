// Reads the countries of the content pack the build wrote beside the game, and checks that each
// record's climate is whole and sound, that the ground images it names are in its archive,
// that its picture and texts exist, and that the weather made from it follows its seasons.

#include "simulation/UClimate.h"

#include "core/DefinitionRecords.h"
#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/UTranslate.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/Random.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <set>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// QV_BUILD_DIR is fixed when the test is compiled, so the pack is found whatever directory the
// test is started from, provided the build path is absolute.
const fs::path kData = fs::path(QV_BUILD_DIR) / "DATA";

// Kept beside ClimateDataArray: the record at index i belongs to the climate at index i, and the
// tests read both with the same index.
struct TCountryRecord {
    std::string archive; // file name in graphics/climate/
    std::vector<std::string> lines;
};

class ClimateContent : public ::testing::Test {
protected:
    std::vector<TCountryRecord> records;
    std::unique_ptr<TTranslate> savedTranslate;

    void SetUp() override
    {
        // The array is global. Climates left in it by another test would shift the indices against
        // the records.
        ClimateDataArray.clear();
        std::vector<std::string> names;
        ListFiles((kData / "graphics/climate").string(), "*.asvf", names);
        for (std::size_t a = 0; a < names.size(); ++a) {
            TGfxArchive archive;
            archive.SetOpenMode(aomReadOnly);
            archive.SetFileName((kData / "graphics/climate" / names[a]).string());
            ASSERT_TRUE(archive.Ready()) << names[a];
            for (int32_t r = 0; r < archive.RecordCount(); ++r) {
                // An archive also holds other things, such as the ground images, so only file
                // records whose first line is "[COUNTRY]" are taken.
                if (archive.RecordType(r) != artFile)
                    continue;
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(archive.ReadRecord(archive.RecordKey(r), bytes));
                auto lines =
                    DefinitionLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                if (lines.empty() || lines.front() != "[COUNTRY]")
                    continue;
                // The number passed is the index this record is about to get in records. Parsing
                // must come before the next line, which moves the lines away.
                ParseClimateDescription(TDefinitionSource{int32_t(records.size()), archive.RecordKey(r)}, lines);
                records.push_back({names[a], std::move(lines)});
            }
        }
        // The global translator is set aside before it is replaced, and TearDown puts it back for
        // the tests that follow.
        savedTranslate = std::move(Translate);
        Translate = std::make_unique<TTranslate>(kData / "text");
        Translate->Init();
        Translate->LoadDictionary(Translate->GetLangID("eng"));
    }

    void TearDown() override
    {
        ClimateDataArray.clear();
        Translate = std::move(savedTranslate);
    }

    // The months a record lists for a season key, in order.
    static std::vector<int> ListedMonths(const std::vector<std::string>& lines, std::string_view key)
    {
        // Works on the raw lines, because the parsed climate holds one season for each month and
        // could not show a month that is listed twice. A key that occurs on several lines adds up.
        std::vector<int> months;
        for (const std::string& line : lines) {
            const auto split = SplitDefinitionLine(line);
            if (!split || split->key != key)
                continue;
            std::string value(split->value);
            for (std::size_t at = 0; at < value.size();) {
                // Without a further comma find gives npos, and min turns that into the end of the
                // text. "12,1,2" is cut at 2, 4 and 6 and gives 12, 1 and 2; the next start, 7,
                // ends the loop. An empty value gives no month, and a piece without a number makes
                // stoi throw.
                const std::size_t end = std::min(value.find(',', at), value.size());
                months.push_back(std::stoi(value.substr(at, end - at)));
                at = end + 1;
            }
        }
        return months;
    }
};

TEST_F(ClimateContent, EveryCountryHasAWholeAndSoundClimate)
{
    ASSERT_GE(ClimateDataArray.size(), 4u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < ClimateDataArray.size(); ++i) {
        const tClimateData& c = ClimateDataArray[i];
        const tClimateProperties& p = c.climateProperties;
        const std::string name = c.climateName.Str();
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "named twice";
        EXPECT_EQ(c.objectID.Str() + ".asvf", records[i].archive) << "the record is named as its archive";
        // Thirteen entries let a month be its own index, with 0 left unused. A month above 12
        // makes at() throw, and a month left out or listed twice shows as a count other than 1.
        std::vector<int> seasons(13, 0);
        for (const char* key : {"[SPRING IN MONTH]", "[SUMMER IN MONTH]", "[AUTUMN IN MONTH]", "[WINTER IN MONTH]"})
            for (int m : ListedMonths(records[i].lines, key))
                ++seasons.at(std::size_t(m));
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(seasons[std::size_t(m)], 1) << "month " << m << " is in exactly one season";
        // The monthly arrays start at 0 for January, so the message adds 1.
        for (std::size_t m = 0; m < 12; ++m) {
            EXPECT_LT(p.tempMonthMin[m], p.tempMonthMax[m]) << "month " << m + 1;
            EXPECT_GE(p.tempMonthMin[m], p.tempOverallMin);
            EXPECT_LE(p.tempMonthMax[m], p.tempOverallMax);
            EXPECT_GE(p.sunshine[m], p.sunshineMin);
            EXPECT_LE(p.sunshine[m], p.sunshineMax);
            // Offsets from 05:00 and 18:00: the morning fade ends before the evening begins.
            EXPECT_LT(p.dawnOffset[m] + 5, p.duskOffset[m] + 18);
        }
        // The twelve monthly values together are the moisture of a usual year, which the overall
        // limits have to enclose.
        const int nominal = std::accumulate(p.moisture.begin(), p.moisture.end(), 0);
        EXPECT_LE(p.moistureOverallMin, nominal);
        EXPECT_GE(p.moistureOverallMax, nominal);
        EXPECT_LE(p.basicSoilQualityMin, p.basicSoilQualityMax);
        EXPECT_LE(p.basicSoilQualityBombMin, p.basicSoilQualityBombMax);
        EXPECT_LE(p.basicSoilWaterMin, p.basicSoilWaterMax);
        EXPECT_LE(p.basicSoilWaterBombMin, p.basicSoilWaterBombMax);
        EXPECT_GT(p.sunshineBase, 0);
    }
    // The tutorial's country lies in the south, where March is autumn.
    const std::int32_t australia = FindClimateIndexByName("AUSTRALIA");
    // A country that is not found gives a negative index, so the test has to stop before using it.
    ASSERT_GE(australia, 0);
    EXPECT_EQ(ClimateDataArray[std::size_t(australia)].climateProperties.hemisphere, hSouth);
    // Index 2 is March, and the value 2 stands for autumn.
    EXPECT_EQ(ClimateDataArray[std::size_t(australia)].climateProperties.seasonsInMonths[2], 2);
}

TEST_F(ClimateContent, EveryCountryHasItsGroundPictureAndTexts)
{
    // Declared before the images so that it is destroyed after them.
    fixtures::NullGraphics gfx;
    TGfxArchive menu;
    menu.SetOpenMode(aomReadOnly);
    menu.SetFileName((kData / "graphics/MainMenu.asvf").string());
    TGfxImage pictures;
    ASSERT_TRUE(pictures.LoadFromArchive("countries_150x90", menu));
    std::set<std::int32_t> patterns;
    // Gaps are collected and reported together at the end, so one run names every missing image
    // and text.
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < ClimateDataArray.size(); ++i) {
        const tClimateData& c = ClimateDataArray[i];
        const std::string name = c.climateName.Str();
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName((kData / "graphics/climate" / records[i].archive).string());
        for (const auto* list : {&c.groundBaseImage, &c.groundForTrees, &c.groundForPlants}) {
            for (const std::string& image : *list) {
                TGfxImage ground;
                // An empty name counts as missing without a load being tried. The size checks
                // below are skipped for an image that did not load, since they would say nothing
                // about it.
                if (image.empty() || !ground.LoadFromArchive(image, archive)) {
                    missing.push_back(name + ": image \"" + image + "\"");
                    continue;
                }
                EXPECT_EQ(ground.PatternSize().x, 72) << image;
                EXPECT_EQ(ground.PatternSize().y, 44) << image;
                EXPECT_GE(ground.PatternCount(), 4) << image;
            }
        }
        EXPECT_EQ(c.iconFile, "countries_150x90") << name;
        // Patterns are counted from 0, so the index must stay below the count.
        EXPECT_LT(c.iconPattern, pictures.PatternCount()) << name;
        EXPECT_TRUE(patterns.insert(c.iconPattern).second) << name << " shares its picture";
        // GetTR gives back the key itself when it has no text for it, so an equal result means a
        // gap. For AUSTRALIA the first key is "[COUNTRY AUSTRALIA NAME]".
        for (const std::string& key :
             {"[COUNTRY " + name + " NAME]", "[COUNTRY " + name + " DESC]", "[GUI CURRENCY " + name + "]"})
            if (Translate->GetTR(key) == key)
                missing.push_back(name + ": text " + key);
    }
    for (const char* key : {"[GUI WEATHER FORECAST WARNING FROST]", "[GUI WEATHER FORECAST WARNING BURN]"})
        if (Translate->GetTR(key) == key)
            missing.push_back(std::string("text ") + key);
    for (int m = 1; m <= 12; ++m) {
        std::string month;
        GetMonthName(m, month);
        // A month without a text comes back as its key, which starts this way.
        if (month.starts_with("[MONTH "))
            missing.push_back("text " + month);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The weather made from each country keeps to its seasons: the south is warm in January, the
// dry-summer country is dry in July, and the snowy country snows in winter.
TEST_F(ClimateContent, GeneratedWeatherFollowsEachCountrysSeasons)
{
    // The difficulty is set to a fixed value for this test, so the state is copied first and put
    // back once the weather is made.
    const tGameState saved = GameState;
    GameState.difficulty = 1;
    std::map<std::string, std::map<int, std::pair<double, long>>> byMonth; // mean max, rain
    std::map<std::string, int> snowDays;
    for (const tClimateData& c : ClimateDataArray) {
        tClimateProperties generated;
        TDailyClimateList days;
        // Seeded anew for each country, so its weather does not depend on how many countries come
        // before it or in what order.
        RandSeed(7);
        GenerateClimate(c.climateProperties, generated, days);
        ASSERT_EQ(days.size(), 18569u);
        // For each month the sum of the daily highs and the number of days, over all the years.
        // Only months that had a day get an entry, so the division below never meets a zero.
        std::map<int, std::pair<double, int>> sums;
        auto& months = byMonth[c.climateName.Str()];
        for (const TDailyClimate& day : days) {
            const int m = MonthOf(day.properties.date);
            sums[m].first += day.properties.data[1].tempMax;
            ++sums[m].second;
            months[m].second += day.properties.data[1].rain;
            snowDays[c.climateName.Str()] += day.properties.data[1].weatherType == 6 ? 1 : 0;
        }
        for (auto& [m, s] : sums)
            months[m].first = s.first / s.second;
    }
    GameState = saved;
    ASSERT_TRUE(byMonth.contains("AUSTRALIA"));
    // The mean high in January has to lie more than 8 degrees above that of July, as it does south
    // of the equator.
    EXPECT_GT(byMonth["AUSTRALIA"][1].first, byMonth["AUSTRALIA"][7].first + 8);
    EXPECT_EQ(snowDays["AUSTRALIA"], 0);
    bool drySummer = false, snowyWinter = false, temperate = false;
    // The countries are not named here: each flag asks only that some country fits its
    // description, so new ones can be added freely.
    for (auto& [name, months] : byMonth) {
        // Dry means that July brings less than a quarter of January's rain; 30 in July against 130
        // in January would pass, since 120 is below 130.
        drySummer = drySummer || (months[7].second * 4 < months[1].second && months[7].first > 30);
        // 18569 days are just under 51 years, so more than 51 x 30 = 1530 days of snow are about
        // 30 or more a year.
        snowyWinter = snowyWinter || (months[1].first < 0 && snowDays[name] > 51 * 30);
        temperate = temperate || (months[7].first > 20 && months[7].first < 28 && months[1].first > 0 &&
                                  months[7].second > months[1].second);
    }
    EXPECT_TRUE(drySummer) << "a country with hot dry summers";
    EXPECT_TRUE(snowyWinter) << "a country with snowy winters";
    EXPECT_TRUE(temperate) << "a temperate country";
}

} // namespace
} // namespace quorvane
