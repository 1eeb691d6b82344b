// Holds the content the game asks for by name against the project's own lists and the pack
// the build wrote: every fixed image with its pattern size and the patterns the game
// addresses (content/images.lst and the archives), every sound and music title
// (content/sound/sounds.txt, content/music/titles.txt and the files), every text key the
// sources name or build (an English text), and every definition record (each kind present,
// each key one the game reads, so that a misspelt key is not silently passed over).

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "core/UTranslate.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Compares three sides of the game's content: tables in this code and names collected from the
// source and definition files, the lists under content, and the files the build wrote to DATA.
// Small helpers read the lists and scan the texts, and each test gathers its misses in a vector
// and checks at the end that it is empty, so one run reports them all. The build must have written
// DATA before the tests run. The table of record keys serves two tests: it checks the definition
// records, and it tells the text test which bracketed literals are record keys and need no
// translation.
const fs::path kSource = fs::path(QV_SOURCE_DIR);
// Part of the build tree, not the source tree, so an old build is compared with new lists until
// DATA is written again.
const fs::path kData = fs::path(QV_BUILD_DIR) / "DATA";

// Every item starts on a new indented line below the failure message; an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += "\n  " + item;
    return text;
}

// A file that cannot be opened gives an empty string and no error. A missing list therefore shows
// up as every name being absent from it.
std::string ReadText(const fs::path& path)
{
    // Binary mode keeps carriage returns on every platform, so code that uses the end of a line
    // has to strip them itself.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- images ----

struct tNamedImage {
    const char* archive; // below DATA/graphics
    const char* key;
    // This field alone switches the size check on. With a width of 0 the height is not compared
    // either.
    int width;    // 0: any
    int height;   // 0: any
    // A lower bound: more patterns than this pass. A strip of two buttons with four states each
    // needs 8.
    int patterns; // the least number the game addresses
};

// The interface and map images the game's windows and layers name, with the patterns they
// address (a button's four states included).
const tNamedImage kNamedImages[] = {
    // hint balloon, message boxes, scroll bars, alerts
    {"MissionGUI.asvf", "hint_01", 0, 0, 1},
    {"MissionGUI.asvf", "hint_02", 0, 0, 1},
    {"MissionGUI.asvf", "hint_03", 0, 0, 1},
    {"MissionGUI.asvf", "hint_04", 0, 0, 1},
    {"MissionGUI.asvf", "hint_05", 0, 0, 1},
    {"MissionGUI.asvf", "hint_06", 0, 0, 1},
    {"MissionGUI.asvf", "hint_07", 0, 0, 1},
    {"MissionGUI.asvf", "hint_08", 0, 0, 1},
    {"MissionGUI.asvf", "hint_09", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_MessageBox_small", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_MessageBox_large", 0, 0, 1},
    {"MissionGUI.asvf", "scrollbar_bg_vertical_26x200", 26, 200, 2},
    {"MissionGUI.asvf", "scrollbar_buttons_26x26", 26, 26, 8},
    {"MissionGUI.asvf", "scrollbar_pos_26x10", 26, 10, 2},
    {"MissionGUI.asvf", "icon_gui_Alerts_26x26", 26, 26, 9},
    // the business windows' panels
    {"MissionGUI.asvf", "gui_panel_Bank", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_FarmersCenter", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_Market", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_Production", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_Contracts", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_RentBuySellTerritory", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_WeatherForecast", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_MonthlySummary", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_Statistics", 0, 0, 1},
    {"MissionGUI.asvf", "gui_panel_GameEnd", 0, 0, 1},
    // HUD log and tutorial
    {"MissionGUI.asvf", "gui_panel_Log", 675, 160, 1},
    {"MissionGUI.asvf", "button_min_max_16x16", 16, 16, 8},
    {"MissionGUI.asvf", "log_info_32x32", 32, 32, 1},
    {"MissionGUI.asvf", "gui_panel_Tutorial", 0, 0, 1},
    {"MissionGUI.asvf", "button_close_16x16", 16, 16, 4},
    {"MissionGUI.asvf", "button_gui_tutorial_60x40", 60, 40, 4},
    {"MissionGUI.asvf", "icon_gui_tutorial_arrow_70x55", 70, 55, 1},
    // main menu and its pages
    {"MainMenu.asvf", "mainbg-bg", 0, 0, 1},
    {"MainMenu.asvf", "mainbg", 0, 0, 1},
    {"MainMenu.asvf", "gui_window_335x543", 335, 543, 1},
    {"MainMenu.asvf", "gui_window_new_game_335x543", 335, 543, 1},
    {"MainMenu.asvf", "gui_window_new_game_country_335x543", 335, 543, 1},
    {"MainMenu.asvf", "menu_header_image_305x128_eng", 305, 128, 1},
    {"MainMenu.asvf", "main_logo", 0, 0, 1},
    {"MainMenu.asvf", "main_btn_242x37", 242, 37, 4},
    {"MainMenu.asvf", "gui_buttons_48x32", 48, 32, 8},
    {"MainMenu.asvf", "credits", 0, 0, 1},
    {"MainMenu.asvf", "gui_64x64", 64, 64, 2},
    {"MainMenu.asvf", "radio_btn_32x32", 32, 32, 8},
    {"MainMenu.asvf", "btn_16x16", 16, 16, 8},
    {"MainMenu.asvf", "countries_150x90", 150, 90, 4},
    {"MainMenu.asvf", "colors_150x90", 150, 90, 4},
    // the map: ground, roads, town, markers, way points
    {"Map.asvf", "ground_mature_64x32", 64, 32, 20},
    {"Map.asvf", "ground_building_64x32", 64, 32, 1},
    {"Map.asvf", "ground_for_trees_SPR_72x44", 72, 44, 1},
    {"Map.asvf", "icon_road_128x128", 128, 128, 2},
    {"Map.asvf", "territoryBorder_64x32", 64, 32, 8},
    {"Map.asvf", "residentials_200x200", 200, 200, 20},
    {"Map.asvf", "water_tower", 0, 0, 1},
    {"Map.asvf", "cityMarket_288x176", 288, 176, 1},
    {"Map.asvf", "trees_200x200", 200, 200, 1},
    {"Map.asvf", "marker_64x32", 64, 32, 2},
    {"climate/Australia.asvf", "road_dirt_64x32", 64, 32, 19},
    {"climate/Australia.asvf", "road_tarmac_64x32", 64, 32, 19},
    {"climate/Canada.asvf", "road_dirt_64x32", 64, 32, 19},
    {"climate/Canada.asvf", "road_tarmac_64x32", 64, 32, 19},
    {"climate/Germany.asvf", "road_dirt_64x32", 64, 32, 19},
    {"climate/Germany.asvf", "road_tarmac_64x32", 64, 32, 19},
    {"climate/Spain.asvf", "road_dirt_64x32", 64, 32, 19},
    {"climate/Spain.asvf", "road_tarmac_64x32", 64, 32, 19},
    {"MissionGUI.asvf", "waypoint_16x16", 16, 16, 1},
    {"MissionGUI.asvf", "waypoint_pointer_14x26", 14, 26, 1},
    {"MissionGUI.asvf", "icon_gui_Warnings_128x128", 128, 128, 11},
    // the field and building panels on the map
    {"MissionGUI.asvf", "animatedStar_35x35", 35, 35, 36},
    {"MissionGUI.asvf", "gui_panel_territory_130x76", 130, 76, 2},
    {"MissionGUI.asvf", "icon_soilQuality", 0, 0, 1},
    {"MissionGUI.asvf", "icon_soilQualityStars_70x14", 70, 14, 5},
    {"MissionGUI.asvf", "icon_cropOnSign", 0, 0, 1},
    {"MissionGUI.asvf", "button_gui_plant_hoover_22x22", 22, 22, 4},
    {"MissionGUI.asvf", "icon_gui_Organic_16x16", 16, 16, 1},
    {"MissionGUI.asvf", "icon_gui_FarmersMarket_ItemProperties_26x26", 26, 26, 31},
    {"MissionGUI.asvf", "button_gui_TerritoryWarn_18x18", 18, 18, 20},
    {"MissionGUI.asvf", "button_gui_Territory_30x30", 30, 30, 40},
    {"MissionGUI.asvf", "gui_panel_building_130x76", 130, 76, 2},
    {"MissionGUI.asvf", "button_gui_ProductionWarn_18x18", 18, 18, 8},
    {"MissionGUI.asvf", "icon_gui_ProductionArrow_70x32", 70, 32, 2},
    {"MissionGUI.asvf", "icon_gui_Market_Storages_26x26", 26, 26, 4},
    {"MissionGUI.asvf", "icon_gui_garage_22x22", 22, 22, 1},
    {"MissionGUI.asvf", "button_gui_BuildingWarn_18x18", 18, 18, 12},
    {"MissionGUI.asvf", "button_gui_BuildingAnimals_30x30", 30, 30, 36},
    {"Animals/Animals.asvf", "animal-icons_22x22", 22, 22, 1},
    // farmers centre and item cards
    {"MissionGUI.asvf", "helperPersons_84x84", 84, 84, 4},
    {"MissionGUI.asvf", "button_gui_FarmersCenterGetHelper_30x30", 30, 30, 4},
    {"MissionGUI.asvf", "button_gui_FarmersCenterMainCategory_30x30", 30, 30, 32},
    {"MissionGUI.asvf", "button_gui_FarmersCenterSubCategory_30x30", 30, 30, 116},
    {"MissionGUI.asvf", "gui_panel_FarmersCenterItemHolder", 0, 0, 1},
    {"MissionGUI.asvf", "icon_preferredItem_20x20", 20, 20, 3},
    {"MissionGUI.asvf", "icon_gui_Weather_26x26", 26, 26, 9},
    {"MissionGUI.asvf", "button_gui_FarmersCenterItemUnlock_80x80", 80, 80, 1},
    {"MissionGUI.asvf", "button_gui_FarmersCenterForItems_48x48", 48, 48, 16},
    // market
    {"MissionGUI.asvf", "button_gui_MarketMainCategory_30x30", 30, 30, 8},
    {"MissionGUI.asvf", "button_gui_MarketHireHelper_30x30", 30, 30, 8},
    {"MissionGUI.asvf", "button_gui_MarketContractualFilter_30x30", 30, 30, 8},
    {"MissionGUI.asvf", "button_gui_MarketCategoryFilter_30x30", 30, 30, 32},
    {"MissionGUI.asvf", "button_gui_Market_buttons_30x20", 30, 20, 1},
    {"MissionGUI.asvf", "icon_gui_Market_26x26", 26, 26, 9},
    {"MissionGUI.asvf", "icon_bioStar_14x14", 14, 14, 2},
    // a horizontal bar: its name keeps the vertical one's figures
    {"MissionGUI.asvf", "scrollbar_bg_horizontal_26x200", 200, 26, 1},
    {"MissionGUI.asvf", "btn_plus_minus_16x16", 16, 16, 8},
    {"MissionGUI.asvf", "scrollbar_pos_10x26", 10, 26, 1},
    {"MissionGUI.asvf", "button_gui_Market_terminateContract_30x20", 30, 20, 1},
    {"MissionGUI.asvf", "button_gui_Market_sellContracted_30x20", 30, 20, 1},
    {"Products/Products.asvf", "_empty_40x40", 40, 40, 1},
    // production, contracts, bank, territory
    {"MissionGUI.asvf", "icon_gui_ProductArrow_128x32", 128, 32, 1},
    {"MissionGUI.asvf", "button_gui_ok_no_60x40", 60, 40, 8},
    {"MissionGUI.asvf", "button_gui_Production_hoover_32x32", 32, 32, 1},
    {"MissionGUI.asvf", "button_gui_Contracts_subcategory_30x30", 30, 30, 16},
    {"MissionGUI.asvf", "icon_gui_Contracts_18x18", 18, 18, 7},
    {"MissionGUI.asvf", "icon_gui_contracts_80x80", 80, 80, 5},
    {"MissionGUI.asvf", "button_gui_Contracts_accept_60x40", 60, 40, 1},
    {"MissionGUI.asvf", "button_gui_Bank_buttons_60x40", 60, 40, 8},
    {"MissionGUI.asvf", "stars_16x16", 16, 16, 2},
    {"MissionGUI.asvf", "button_gui_Territory_60x40", 60, 40, 8},
    // HUD
    {"MissionGUI.asvf", "day_night_cycle", 0, 0, 1},
    {"MissionGUI.asvf", "day_night_cycle_frame", 0, 0, 1},
    {"MissionGUI.asvf", "hud_top_112x60", 112, 60, 6},
    {"MissionGUI.asvf", "hud_top_232x60", 232, 60, 1},
    {"MissionGUI.asvf", "button_gui_show_soil_quality_54x29", 54, 29, 4},
    {"MissionGUI.asvf", "button_gui_show_soil_territory_54x29", 54, 29, 8},
    {"MissionGUI.asvf", "button_gui_hq_or_ai_54x29", 54, 29, 8},
    {"MissionGUI.asvf", "button_gui_weather_60x60", 60, 60, 16},
    {"MissionGUI.asvf", "button_gui_pause_54x29", 54, 29, 4},
    {"MissionGUI.asvf", "button_gui_play_54x29", 54, 29, 4},
    {"MissionGUI.asvf", "button_gui_ff1_54x29", 54, 29, 4},
    {"MissionGUI.asvf", "button_gui_ff2_54x29", 54, 29, 4},
    {"MissionGUI.asvf", "btn_main_110x55", 110, 55, 36},
    // weather forecast, monthly summary, statistics, game end
    {"MissionGUI.asvf", "button_gui_Weather_18x18", 18, 18, 16},
    {"MissionGUI.asvf", "icon_gui_WeatherTypes_26x26", 26, 26, 7},
    {"MissionGUI.asvf", "icon_gui_Weather_Month_26x26", 26, 26, 12},
    {"MissionGUI.asvf", "icon_gui_monthlySummaryChange_32x32", 32, 32, 3},
    {"MissionGUI.asvf", "icon_gui_monthlySummaryInfo_32x32", 32, 32, 1},
    {"MissionGUI.asvf", "icon_gui_endscreen_128x128", 128, 128, 2},
    // the font atlas
    {"Fonts.asvf", "tahoma9b.image", 0, 0, 1},
};

// Holds the numbers of one list row; the archive and key that belong to it form the map key in
// ListedImages.
struct tListedImage {
    int width = 0;
    int height = 0;
    int patterns = 0;
};

// content/images.lst by archive (below DATA/graphics) and key.
std::map<std::string, tListedImage> ListedImages()
{
    std::map<std::string, tListedImage> listed;
    std::istringstream lines(ReadText(kSource / "content/images.lst"));
    std::string line;
    while (std::getline(lines, line)) {
        // Only a # in the very first column makes a comment.
        if (line.empty() || line[0] == '#')
            continue;
        // Fields are split at white space, so neither an archive path nor an image key can contain
        // a blank.
        std::istringstream fields(line);
        std::string archive, key;
        tListedImage image;
        // A row with too few fields or a word in place of a number is dropped without a message,
        // and its image is then reported as not listed. The 9 is the length of "graphics/": the
        // row for graphics/Map.asvf and marker_64x32 is stored as "Map.asvf marker_64x32", the
        // form the test looks up. If a key is listed twice, the later row wins.
        if (fields >> archive >> key >> image.width >> image.height >> image.patterns &&
            archive.starts_with("graphics/"))
            listed[archive.substr(9) + " " + key] = image;
    }
    return listed;
}

// Each image is checked twice, against the list and against the pack, and the two checks are
// independent: an image can be wrong in one and right in the other, or add a message for both.
TEST(ContentManifest, EveryNamedImageIsListedAndInThePackWithItsPatterns)
{
    // Declared before the archives and images, so it exists before them and is destroyed after
    // them.
    fixtures::NullGraphics gfx;
    const auto listed = ListedImages();
    std::vector<std::string> missing;
    // Keeps each archive open under its name, so the many images of MissionGUI.asvf share one
    // object instead of opening the file again for each row.
    std::map<std::string, TGfxArchive> archives;
    for (const tNamedImage& named : kNamedImages) {
        // Must be put together exactly as in ListedImages, with one blank between archive and key.
        const std::string where = std::string(named.archive) + " " + named.key;
        const auto it = listed.find(where);
        if (it == listed.end()) {
            missing.push_back(where + ": not in content/images.lst");
        } else if ((named.width && (it->second.width != named.width || it->second.height != named.height)) ||
                   it->second.patterns < named.patterns) {
            missing.push_back(fmt::format("{}: listed {}x{} with {} patterns, the game wants {}x{} with {}", where,
                                          it->second.width, it->second.height, it->second.patterns, named.width,
                                          named.height, named.patterns));
        }
        // The index operator creates a closed archive the first time a name occurs and finds the
        // same one afterwards.
        TGfxArchive& archive = archives[named.archive];
        if (!archive.Ready()) {
            // The mode is set before the file name, since nothing else is called before Ready is
            // asked again below.
            archive.SetOpenMode(aomReadOnly);
            archive.SetFileName((kData / "graphics" / named.archive).string());
        }
        TGfxImage image;
        // The order of the two conditions matters: an image is loaded only from an archive that
        // did open.
        if (!archive.Ready() || !image.LoadFromArchive(named.key, archive)) {
            missing.push_back(where + ": not in the pack");
            // An image that failed to load has no size or pattern count worth comparing.
            continue;
        }
        // For the alerts icon, 26 by 26 with 9 patterns, a pack image with 12 patterns passes and
        // one with 8 is reported, as is any other size.
        if ((named.width && (image.PatternSize().x != named.width || image.PatternSize().y != named.height)) ||
            image.PatternCount() < named.patterns)
            missing.push_back(fmt::format("{}: the pack holds {}x{} with {} patterns", where, image.PatternSize().x,
                                          image.PatternSize().y, image.PatternCount()));
    }
    EXPECT_TRUE(missing.empty()) << "images the game names:" << Joined(missing);
    // The files start-up reads beside the archives, and the font's description record.
    for (const char* file : {"graphics/cursor.png", "graphics/splash_screen.png"})
        EXPECT_TRUE(fs::is_regular_file(kData / file)) << file;
    // The font's description is not an image and cannot go through the table above, so it is
    // looked up by name in an archive of its own.
    TGfxArchive fonts;
    fonts.SetOpenMode(aomReadOnly);
    fonts.SetFileName((kData / "graphics/Fonts.asvf").string());
    // Stops the test here if the archive did not open, so that the lookup below is not made on a
    // closed one.
    ASSERT_TRUE(fonts.Ready());
    EXPECT_GE(fonts.IndexOf("tahoma9b.xml"), 0);
}

// ---- sounds and music ----

// The first word of every line of a list that is not a comment.
std::set<std::string> ListedSounds()
{
    // A set, so a name listed twice counts once.
    std::set<std::string> listed;
    std::istringstream lines(ReadText(kSource / "content/sound/sounds.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        // Reading a word fails on an empty line, and the first character is looked at only after
        // it succeeded.
        if (fields >> name && name[0] != '#')
            listed.insert(name);
    }
    return listed;
}

// The names to check come from two places, the fixed set below and the sound keys of the
// definition records. Both end up in one set, so a sound shared by many records is checked and
// reported once.
TEST(ContentManifest, EveryNamedSoundAndTitleIsListedAndInThePack)
{
    // The sounds the game plays by name; the records' own are added below.
    std::set<std::string> named = {
        "Ambience_birds.wav",          "Ambience_night.wav", "buttons/button1.wav",    "buttons/button2.wav",
        "buttons/button3.wav",         "windows/popup.wav",  "general/star_spent.wav", "general/star_got.wav",
        "general/contract_failed.wav", "Put_Other.wav",      "GUI/Farmers_center.wav", "GUI/market.wav",
        "GUI/Weather_Forecast.wav",    "GUI/Contracts.wav",  "GUI/Statistics.wav"};
    // Group 2 is the value without trailing white space: it matches as little as it can and leaves
    // blanks and a carriage return to the \s* at the end. One blank after the bracket is skipped.
    const std::regex soundKey(
        R"(^\[(SOUND FILE|AMBIENT SOUND FILE|SOUND START|SOUND STOP|SOUND LOOP|SOUND WORKING)\] ?(.*?)\s*$)");
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "content/definitions")) {
        if (!entry.is_regular_file())
            continue;
        // Every regular file is scanned, whatever its extension, unlike the record test, which
        // takes only .txt files.
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        // The groups point into line, so their text has to be copied out before the next line is
        // read. A key with nothing after it names no sound and is skipped.
        std::smatch m;
        while (std::getline(lines, line))
            if (std::regex_match(line, m, soundKey) && !m[2].str().empty())
                named.insert(m[2].str());
    }
    const auto listed = ListedSounds();
    std::vector<std::string> missing;
    for (const auto& name : named) {
        // The list comparison is exact, letter case included.
        if (!listed.count(name))
            missing.push_back(name + ": not in content/sound/sounds.txt");
        // Names may contain folders: buttons/button1.wav is looked for in DATA/sound/buttons.
        if (!fs::is_regular_file(kData / "sound" / name))
            missing.push_back(name + ": not in the pack");
    }
    // Titles contain blanks, so the first-word reading used for sounds would cut them short. Here
    // the whole text is searched instead.
    const std::string titles = ReadText(kSource / "content/music/titles.txt");
    for (const char* title :
         {"01 Quorvane Menu Title.ogg", "02 Normal Gameplay.ogg", "03 Fast Forward Gameplay.ogg", "04 At Night.ogg"}) {
        // The text must be "file = " followed by the title, with exactly one blank on each side of
        // the equals sign.
        if (titles.find(std::string("file = ") + title) == std::string::npos)
            missing.push_back(std::string(title) + ": not in content/music/titles.txt");
        if (!fs::is_regular_file(kData / "music" / title))
            missing.push_back(std::string(title) + ": not in the pack");
    }
    EXPECT_TRUE(missing.empty()) << "sounds and titles the game names:" << Joined(missing);
}

// ---- definition records ----

// The keys each kind's reader takes. Keys are exact, letter case included.
const std::map<std::string, std::string> kRecordKeys = {
    {"[PRODUCT]", "STORAGE TYPE|PRODUCT TYPE|FACTORY TYPE|CAN PRODUCE|UNLOCKED|STAR TO UNLOCK|AVERAGE MARKET PRICE|"
                  "BASE PRICE|QUANTITY PRODUCED"},
    {"[ANIMAL]", "OFFSETX|OFFSETY|SIZE|STAR TO UNLOCK|PRICE|LIFETIME|PROCESSING QUANTITY PER ROUND|BASE TYPE|SUB TYPE|"
                 "UNLOCKED|PRODUCES|PRODUCES QUANTITY|MATURE WEIGHT START|MATURE WEIGHT END|FEEDING COST|"
                 "MATURE START|MATURE END|ANIM IDLE1|ANIM IDLE2|ANIM EAT|SOUND FILE|AMBIENT SOUND FILE"},
    {"[FARM WORKER]",
     "IMAGE FILE FOR PLANTS|IMAGE FILE FOR TREES|PRICE|SPEED|EFFICIENCY|SIZE TYPE|UNLOCKED|STAR TO UNLOCK"},
    {"[FERTILIZER]", "SUB TYPE|ADDS NUTRITION|PRICE|UNLOCKED|STAR TO UNLOCK"},
    {"[SPRAY]", "SUB TYPE|PROTECTION LEVEL|PRICE|UNLOCKED|STAR TO UNLOCK"},
    {"[VEHICLE]", "IMAGE|IMAGE PROPELLER|IMAGE AT WORK|VEHICLE TYPE|SIZE TYPE|GARAGE TYPE|OFFSETX|OFFSETY|MOVE SPEED|"
                  "WORK SPEED|EFFICIENCY|PRICE|NEEDS GARAGE SLOT|VEHICLE SPEED|UNLOCKED|STAR TO UNLOCK|SOUND START|"
                  "SOUND STOP|SOUND LOOP|SOUND WORKING"},
    {"[BUILDING]", "IMAGE|FENCE IMAGE|BUILDING TYPE|FACTORY TYPE|STORAGE TYPE|GARAGE TYPE|BUILDING SIZE TYPE|"
                   "ANIMAL SIZE TYPE|RUNNING COST INACTIVE|RUNNING COST ACTIVE|MAP WIDTH|MAP HEIGHT|OFFSETX|OFFSETY|"
                   "CAPACITY|PROCESSING TIME|PRICE|UNLOCKED|SOUND FILE|STAR TO UNLOCK"},
    {"[PLANT]", "IMAGE|OFFSETX|OFFSETY|BASE TYPE|SUB TYPE|CAN GROW IN A GREENHOUSE|HARVESTABLE BY|STAR TO UNLOCK|PRICE|"
                "PRODUCES|YIELD AMOUNT|GROW PHASE 0[1-8]|(WATER|SUNSHINE) REQ [1-4]|(MIN|OPT MIN|OPT MAX|MAX) TEMP "
                "[1-4]|MIN SOIL QUALITY"},
    {"[COUNTRY]", "TRAFFIC ON SIDE|GROUND FOR ((TREES|PLANTS) )?(SPRING|SUMMER|AUTUMN|WINTER)|"
                  "TEMP (0[1-9]|1[0-2]) (MIN|MAX)|TEMP (MIN|MAX)|MOISTURE (0[1-9]|1[0-2])|MOISTURE YEARLY (MIN|MAX)|"
                  "SUNSHINE (0[1-9]|1[0-2])|SUNSHINE MONTHLY (MIN|MAX)|SUNSHINE BASE|"
                  "(DAWN|DUSK) OFFSET IN MONTH (0[1-9]|1[0-2])|(SPRING|SUMMER|AUTUMN|WINTER) IN MONTH|HEMISPHERE|"
                  "BASIC SOIL (QUALITY|WATER)( BOMB)? (MIN|MAX)"},
};

// Joins the four keys common to all kinds with the kind's own alternatives inside one pair of
// brackets. The entries of kRecordKeys are therefore pieces of a regular expression: 0[1-8]
// accepts [GROW PHASE 03] but not [GROW PHASE 3] or [GROW PHASE 09]. The kind must be in the
// table, because at() throws otherwise. Callers must match the whole key, since the pattern has no
// anchors.
std::regex RecordKeyPattern(const std::string& kind)
{
    return std::regex(R"(\[(NAME|DESCRIPTION|ICON FILE|ICON PATTERN|)" + kRecordKeys.at(kind) + R"()\])");
}

// The text of the kind's first line as start-up reads it: upper-cased, without a byte-order mark.
std::string RecordKind(std::string first)
{
    // The mark is three bytes in UTF-8. Left in place, it would make the kind unknown.
    if (first.starts_with("\xEF\xBB\xBF"))
        first.erase(0, 3);
    // Removes the carriage return of a Windows line end along with blanks. The cast is needed
    // because isspace is undefined for negative char values, which bytes above 127 can be.
    while (!first.empty() && std::isspace(static_cast<unsigned char>(first.back())))
        first.pop_back();
    // Only the kind line is forgiving about letter case; the keys below it are compared as
    // written.
    for (char& c : first)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return first;
}

// Works in both directions: each record must use known keys and have a name, and each kind in the
// table must have at least one record.
TEST(ContentManifest, EveryRecordKindIsThereAndItsRecordsUseOnlyKeysTheGameReads)
{
    std::map<std::string, int> records;
    std::vector<std::string> wrong;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "content/definitions")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt")
            continue;
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        // Takes the kind line out of the stream, so the loop below does not test it as a key. An
        // empty file leaves the text empty and is reported as naming no kind.
        std::getline(lines, line);
        const std::string kind = RecordKind(line);
        const std::string file = fs::relative(entry.path(), kSource).string();
        if (!kRecordKeys.count(kind)) {
            wrong.push_back(file + ": first line " + kind + " names no kind");
            // Going on would make RecordKeyPattern throw for a kind it does not know.
            continue;
        }
        ++records[kind];
        // Built once for the file, as compiling a regular expression for every line would be slow.
        const std::regex known = RecordKeyPattern(kind);
        bool named = false;
        while (std::getline(lines, line)) {
            // Lines that do not start with a bracket, or never close it, are not treated as keys
            // and pass unchecked.
            if (!line.starts_with('[') || line.find(']') == std::string::npos)
                continue;
            // Cuts after the first closing bracket: in "[PRICE] 12" it stands at index 6, so the
            // first 7 characters, "[PRICE]", are the key.
            const std::string key = line.substr(0, line.find(']') + 1);
            // Stays true once the key has been seen, wherever in the record it stands.
            named = named || key == "[NAME]";
            if (!std::regex_match(key, known))
                wrong.push_back(file + ": " + key + " is no key of " + kind);
        }
        if (!named)
            wrong.push_back(file + ": no [NAME]");
    }
    // Asking for a kind that was not counted adds it with 0, so an absent kind is reported here.
    for (const auto& [kind, keys] : kRecordKeys)
        if (!records[kind])
            wrong.push_back("no record of the kind " + kind);
    EXPECT_TRUE(wrong.empty()) << "definition records:" << Joined(wrong);
}

// ---- text keys ----

// Key literals of the sources, comments left out: a quoted "[" up to the first "]" that is
// the literal's last character, with no quote or bracket between.
std::vector<std::pair<std::string, std::string>> SourceKeyLiterals()
{
    // Duplicates are kept, each with the file it came from; the caller drops the repeats.
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const std::string text = ReadText(entry.path());
        // Comments have to go before the search, because a key quoted in one would count as used
        // and an apostrophe in one would look like an opening quote.
        std::string code;
        code.reserve(text.size());
        // Comments become blanks; string and character literals stay as they are.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // Literals are copied whole before comments are looked for, so a // inside a string
            // does not cut off the rest of the line.
            if (c == '"' || c == '\'') {
                const std::size_t start = i;
                // Runs to the matching quote, or to the end of the line if there is none. A
                // backslash makes the loop skip the next character, so an escaped quote does not
                // end the literal.
                for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                    if (text[i] == '\\')
                        ++i;
                // The 1 takes in the closing quote. At the end of the text the count may be too
                // large, and append then stops at the last character.
                code.append(text, start, i - start + 1);
            } else if (text.compare(i, 2, "//") == 0) {
                // Stops on the line break, which the outer loop then steps over, so the break has
                // to be added back by hand.
                while (i < text.size() && text[i] != '\n')
                    ++i;
                code += '\n';
            } else if (text.compare(i, 2, "/*") == 0) {
                const std::size_t end = text.find("*/", i + 2);
                i = end == std::string::npos ? text.size() : end + 1;
                code += ' ';
            } else {
                code += c;
            }
        }
        // The custom delimiter is needed because the pattern contains a bracket followed by a
        // quote, which would end a plain raw string. A literal such as "[MONTH " has no closing
        // bracket and is not found, so keys joined from parts are listed in BuiltKeys.
        static const std::regex literal(R"re("(\[[^"\[\]\n]*\])")re");
        const std::string file = fs::relative(entry.path(), kSource).string();
        // Group 1 is the key without its quotes. Placeholders such as {:02d} are allowed through
        // and sorted out by the caller.
        for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it)
            found.emplace_back((*it)[1].str(), file);
    }
    return found;
}

// The families of keys the game builds from a number: the literal's placeholder and its range.
struct tKeyFamily {
    // Compared as a whole with the literal in the sources, so it must be spelt the same,
    // placeholder included.
    const char* literal;
    int first;
    // Included in the range: 1 to 5 means five keys.
    int last;
};
// A literal with a placeholder that has no row here is reported as missing, so a new family in the
// sources needs its range added.
const tKeyFamily kKeyFamilies[] = {
    {"[GUI CONTRACTS ACHIEVEMENT {:02d} TEXT]", 0, 23},
    {"[GUI CONTRACTS DESCRIPTION TEXT{:02d}]", 1, 5},
    {"[STATISTICS GUI ITEM NAME %.2d]", 1, 17},
    {"[TUTORIAL TEXT %.3d]", 0, 107},
};

// The key of the family for a number: "{:02d}" and "%.2d" pad to two digits, "%.3d" to three.
std::string FamilyKey(std::string literal, int n)
{
    // Translates the printf forms into those of fmt and replaces the first placeholder found. For
    // "[TUTORIAL TEXT %.3d]" and 7 the third pair matches, and the result is "[TUTORIAL TEXT
    // 007]". The parameter is a copy, so the caller's template is still whole for the next number.
    for (const auto& [placeholder, padded] : {std::pair{"{:02d}", "{:02d}"}, {"%.2d", "{:02d}"}, {"%.3d", "{:03d}"}}) {
        const std::size_t at = literal.find(placeholder);
        // The format comes from a variable, so fmt needs runtime() in place of its compile-time
        // check. A literal without a placeholder falls through and is returned unchanged.
        if (at != std::string::npos)
            return literal.replace(at, std::string(placeholder).size(), fmt::format(fmt::runtime(padded), n));
    }
    return literal;
}

// Keys built from parts rather than named whole: months, phases, forecast types, colours, the
// shop's questions, the units and each country's texts.
std::vector<std::string> BuiltKeys(const std::vector<std::string>& countries)
{
    // The fixed part comes to 77 keys, and each country adds three, so four countries make 89.
    std::vector<std::string> keys;
    // Months carry no leading zero, unlike the numbered families: [MONTH 1], not [MONTH 01].
    for (int m = 1; m <= 12; ++m)
        keys.push_back(fmt::format("[MONTH {}]", m));
    for (const char* phase : {"0", "1", "2", "3", "4", "5", "6", "7", "0A", "0B", "0C", "0D"})
        keys.push_back(fmt::format("[GUI TERRITORY SCREEN PHASE {}]", phase));
    for (int p = 0; p <= 2; ++p)
        keys.push_back(fmt::format("[GUI BUILDING SCREEN ANIMAL PHASE {}]", p));
    // The list skips 6, so no text is asked for that number.
    for (int t : {1, 2, 3, 4, 5, 7})
        keys.push_back(fmt::format("[GUI WEATHER FORECAST TYPE {}]", t));
    for (int c = 0; c <= 3; ++c)
        keys.push_back(fmt::format("[COLOR DESC {}]", c));
    // Every item is paired with every act, 8 x 4 = 32 keys, so each pairing needs a text.
    for (const char* item : {"ROAD", "PLANT", "FERTILIZER", "SPRAY", "ANIMAL", "BUILDING", "VEHICLE", "FARM WORKER"})
        for (const char* act : {"UNLOCK", "BUY", "RENT", "SELL"})
            keys.push_back(fmt::format("[CONFIRM {} {}]", item, act));
    // The words must be spelt as in the language files. Each unit is wanted in a long and a short
    // form, such as [UNIT AREA HA] and [SHORT UNIT AREA HA].
    for (const char* unit :
         {"UNIT TEMPERATURE CELSIUS", "UNIT TEMPERATURE FARENHEIT", "UNIT WEIGHT TONNE", "UNIT AREA HA"})
        for (const char* prefix : {"", "SHORT "})
            keys.push_back(fmt::format("[{}{}]", prefix, unit));
    // The name goes into the keys as it stands in the record, letter case included.
    for (const std::string& country : countries) {
        keys.push_back("[GUI CURRENCY " + country + "]");
        keys.push_back("[COUNTRY " + country + " NAME]");
        keys.push_back("[COUNTRY " + country + " DESC]");
    }
    return keys;
}

// The "[NAME]" of every country record.
std::vector<std::string> CountryNames()
{
    std::vector<std::string> names;
    // Only this folder is read, not the folders below it. If it does not exist, the iterator
    // throws and the test fails.
    for (const auto& entry : fs::directory_iterator(kSource / "content/definitions/climate")) {
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        while (std::getline(lines, line))
            if (line.starts_with("[NAME] ")) {
                // The 7 is the length of "[NAME] " with its blank.
                std::string name = line.substr(7);
                // A carriage return left at the end would land inside the keys built from the
                // name, and none of them would be found.
                while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
                    name.pop_back();
                names.push_back(name);
            }
    }
    return names;
}

// Takes keys from two sources, the literals found in the code and the ones BuiltKeys puts
// together, and asks the English dictionary of the built pack for each.
TEST(ContentManifest, EveryKeyTheSourcesNameOrBuildHasAnEnglishText)
{
    TTranslate translate(kData / "text");
    translate.Init();
    translate.LoadDictionary(translate.GetLangID("eng"));
    // GetTR gives the key itself back when it has no text, so a text that equals its key also
    // counts as missing.
    const auto translated = [&](const std::string& key) { return translate.GetTR(key) != key; };
    // A record kind or key, or one of the language files' own markers, is no text.
    const auto notText = [](const std::string& key) {
        // These literals are used by the code to read files and are never shown to the player
        // through the dictionary.
        if (key == "[REVERSENAMES]" || key == "[NO INPUT]" || kRecordKeys.count(key))
            return true;
        // Compiles a pattern for each kind on every call. That stays bearable because it is asked
        // only about keys that have no text.
        for (const auto& entry : kRecordKeys)
            if (std::regex_match(key, RecordKeyPattern(entry.first)))
                return true;
        return false;
    };
    std::vector<std::string> missing;
    // Each key is tested once, and a miss is reported with the first file it was found in.
    std::set<std::string> seen;
    int checked = 0;
    for (const auto& [key, file] : SourceKeyLiterals()) {
        if (!seen.insert(key).second)
            continue;
        ++checked;
        // A percent sign or an opening brace marks a template, which has no text of its own; the
        // keys made from it are tested instead.
        if (key.find('%') != std::string::npos || key.find('{') != std::string::npos) {
            // An ordinary reference for the lambda to capture, since key is a structured binding
            // and older compilers refuse to capture those.
            const std::string& literal = key;
            const auto* family = std::find_if(std::begin(kKeyFamilies), std::end(kKeyFamilies),
                                              [&](const tKeyFamily& f) { return literal == f.literal; });
            if (family == std::end(kKeyFamilies))
                missing.push_back(key + " (" + file + "): a family of keys with no range here");
            else
                for (int n = family->first; n <= family->last; ++n)
                    if (!translated(FamilyKey(key, n)))
                        missing.push_back(FamilyKey(key, n) + " (" + file + ")");
        } else if (!translated(key) && !notText(key)) {
            missing.push_back(key + " (" + file + ")");
        }
    }
    const auto countries = CountryNames();
    // Guards the list below: a country whose name was not read would otherwise drop its three keys
    // without any failure.
    EXPECT_EQ(countries.size(), 4u);
    for (const std::string& key : BuiltKeys(countries))
        if (!translated(key))
            missing.push_back(key + " (built)");
    // A scan that found little or nothing would leave the list of misses empty and pass. This
    // count of distinct literals makes such a run fail.
    EXPECT_GT(checked, 300);
    EXPECT_TRUE(missing.empty()) << "keys with no English text:" << Joined(missing);
}

} // namespace
} // namespace quorvane
