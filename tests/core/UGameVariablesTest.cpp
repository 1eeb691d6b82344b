/*
 * Pins down the byte layout of the saved records, the rules for accepting a loaded game state, and
 * the starting and reset values of the global game data. The layout tests write a filled record to
 * a memory stream and look at fixed offsets, then send random bytes through reading and writing.
 * The validation test starts from one good state and changes a copy for each case. Some tests work
 * on globals shared by the whole program, so what they leave behind matters to the others.
 */
#include "support/RecordBytes.h"
#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <functional>

#include "core/UGameVariables.h"
#include "core/rtl/Random.h"

namespace quorvane {
namespace {

using fixtures::DoubleAt;
using fixtures::Int32At;

// Random bytes with the Boolean fields held to 0 or 1, read, written again and compared.
void ExpectByteRoundTrip(std::int64_t size, std::initializer_list<std::size_t> boolOffsets,
                         const std::function<void(TStream& in, TStream& out)>& readWrite)
{
    // The fixed seed makes a failing byte pattern come back on the next run.
    RandSeed(77);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(Random(256));
    }
    // A C++ bool keeps only true or false, so a random byte such as 55 could not be written back
    // unchanged. Keeping the lowest bit turns it into 1.
    for (std::size_t offset : boolOffsets) {
        bytes[offset] &= 1;
    }
    TMemoryStream in(bytes);
    TMemoryStream out;
    readWrite(in, out);
    // The reader must consume the record to its last byte, since whatever follows in a stream is
    // read from that position.
    EXPECT_EQ(in.Position(), size);
    // All bytes are compared, so gaps between fields and the unused room behind a short string
    // must survive too.
    EXPECT_EQ(out.Bytes(), bytes);
}

TEST(RawRecords, GameStateLayout)
{
    tGameState g;
    g.aiMoney = 111;
    g.aiColour = 3;
    g.gameSpeed = 20;
    g.clockRunning = true;
    g.gameDate = 40000.5;
    g.difficulty = 2;
    g.priceFactor = 1.2f;
    g.countryID = "[COUNTRY]";
    g.playerColour = 1;
    g.money = 20000;
    g.stars = 25;
    // Must come before the loan fields set below, because it clears them. It also supplies the
    // amount of 10000 and the term of 1 year that are expected at offsets 293 and 305.
    g.ResetLoan();
    g.loanStartDate = 40001;
    g.loanInterest = 1.03;
    g.marketHelper = true;
    g.reservedText = "r";
    TMemoryStream s;
    WriteGameState(s, g);
    // Stops the test on a wrong size, because the checks below index straight into the memory.
    ASSERT_EQ(s.Size(), kGameStateSize);
    EXPECT_EQ(Int32At(s, 0), 111);
    EXPECT_EQ(s.Memory()[8], 3);
    EXPECT_EQ(s.Memory()[9], 20);
    EXPECT_EQ(s.Memory()[10], 1);
    // The fields are packed without alignment: the one-byte flag at 10 is followed at once by an
    // eight-byte double at 11.
    EXPECT_EQ(DoubleAt(s, 11), 40000.5);
    EXPECT_EQ(s.Memory()[19], 2);
    // Strings are stored as a length byte and then the characters: "[COUNTRY]" has 9, so 24 holds
    // 9 and 25 holds the opening bracket.
    EXPECT_EQ(s.Memory()[24], 9);
    EXPECT_EQ(s.Memory()[25], '[');
    EXPECT_EQ(s.Memory()[284], 1);
    EXPECT_EQ(Int32At(s, 285), 20000);
    EXPECT_EQ(Int32At(s, 289), 25);
    EXPECT_EQ(Int32At(s, 293), 10000);
    EXPECT_EQ(Int32At(s, 305), 1);
    EXPECT_EQ(DoubleAt(s, 309), 40001);
    EXPECT_EQ(DoubleAt(s, 321), 1.03);
    EXPECT_EQ(s.Memory()[337], 1);
    EXPECT_EQ(s.Memory()[423], 1);
    EXPECT_EQ(s.Memory()[424], 'r');

    // Writing left the position at the end of the stream, so it must go back to the start before
    // reading.
    s.SetPosition(0);
    const tGameState back = ReadGameState(s);
    EXPECT_EQ(back.countryID.Str(), "[COUNTRY]");
    EXPECT_EQ(back.priceFactor, 1.2f);
    EXPECT_TRUE(back.marketHelper);
    EXPECT_FALSE(back.gameEnded);

    // The offsets are those of the one-byte Boolean fields: the running clock at 10 and the block
    // from 329 to 337. A new Boolean field has to be added here.
    ExpectByteRoundTrip(kGameStateSize, {10, 329, 330, 331, 332, 333, 334, 335, 336, 337},
                        [](TStream& in, TStream& out) { WriteGameState(out, ReadGameState(in)); });
}

TEST(RawRecords, GameSettingsDefaultsAndLayout)
{
    TMemoryStream s;
    tGameSettings g;
    g.languageID = "de";
    WriteGameSettings(s, g);
    ASSERT_EQ(s.Size(), kGameSettingsSize);
    // Apart from the language, these are the defaults of a fresh settings object. "de" takes its
    // length 2 at 54 and its letters at 55 and 56, and the next field checked starts at 75
    // whatever the length of the text.
    const std::pair<std::size_t, std::uint8_t> bytes[] = {{0, 100},  {1, 100},  {2, 1},  {3, 0},  {54, 2},
                                                          {55, 'd'}, {56, 'e'}, {75, 1}, {76, 1}, {77, 3},
                                                          {78, 4},   {79, 0},   {482, 0}};
    for (const auto& [offset, value] : bytes) {
        EXPECT_EQ(s.Memory()[offset], value) << "offset " << offset;
    }
    EXPECT_EQ(Int32At(s, 503), -1);

    ExpectByteRoundTrip(kGameSettingsSize, {2, 75, 79},
                        [](TStream& in, TStream& out) { WriteGameSettings(out, ReadGameSettings(in)); });
}

TEST(RawRecords, WeatherWarningLayout)
{
    tWeatherWarningMessage m;
    m.date = 41000;
    m.logMessageType = lmtWarning;
    m.logImgName = "icon";
    m.logImagePattIdx = 7;
    m.logMessageStr = "Frost";
    m.assignedObjectType = otBuilding;
    m.assignedObjectID = 42;
    TMemoryStream s;
    WriteWeatherWarningMessage(s, m);
    ASSERT_EQ(s.Size(), kWeatherWarningMessageSize);
    EXPECT_EQ(DoubleAt(s, 0), 41000);
    EXPECT_EQ(s.Memory()[8], lmtWarning);
    EXPECT_EQ(s.Memory()[9], 4);
    // The string before it fills its whole room however short the text is: a length byte at 9 and
    // 255 characters end at 264. In the same way the message from 269 ends at 524.
    EXPECT_EQ(Int32At(s, 265), 7);
    EXPECT_EQ(s.Memory()[269], 5);
    EXPECT_EQ(s.Memory()[525], otBuilding);
    EXPECT_EQ(Int32At(s, 526), 42);

    ExpectByteRoundTrip(kWeatherWarningMessageSize, {}, [](TStream& in, TStream& out) {
        WriteWeatherWarningMessage(out, ReadWeatherWarningMessage(in));
    });
}

TEST(RawRecords, TruncatedRecordsThrow)
{
    TMemoryStream s;
    WriteGameState(s, tGameState{});
    // One byte less than a full record must be enough to throw, rather than leave the last field
    // with a made-up value.
    s.SetSize(kGameStateSize - 1);
    s.SetPosition(0);
    EXPECT_THROW(ReadGameState(s), EStreamError);
    TMemoryStream settings;
    WriteGameSettings(settings, tGameSettings{});
    settings.SetSize(100);
    settings.SetPosition(0);
    EXPECT_THROW(ReadGameSettings(settings), EStreamError);
    TMemoryStream empty;
    // An empty stream cannot supply even the first field, so both readers must throw instead of
    // returning defaults.
    EXPECT_THROW(ReadWeatherWarningMessage(empty), EStreamError);
    EXPECT_THROW(ReadMapCoordinate(empty), EStreamError);
}

TEST(GameState, ValidationOfLoadedValues)
{
    // The base state that passes; the cases below change copies of it. If it failed by itself, all
    // the cases that expect a refusal would pass without proving anything.
    tGameState ok;
    ok.gameSpeed = 10;
    ok.difficulty = 2;
    ok.aiColour = 3;
    // Dates count days, with the time as the fraction, so 0.5 means noon.
    ok.gameDate = EncodeDate(2016, 5, 3) + 0.5;
    ok.priceFactor = 1.0f;
    EXPECT_TRUE(IsValidGameState(ok));
    const std::function<void(tGameState&)> breakers[] = {
        [](tGameState& g) { g.difficulty = 3; }, [](tGameState& g) { g.gameSpeed = 0; },
        [](tGameState& g) { g.gameSpeed = 5; }, [](tGameState& g) { g.aiColour = 4; },
        [](tGameState& g) { g.playerColour = 255; }};
    // Each change goes to a fresh copy, so one broken field alone must cause the refusal.
    for (const auto& breakIt : breakers) {
        tGameState g = ok;
        breakIt(g);
        EXPECT_FALSE(IsValidGameState(g));
    }

    // The date lies on the game's calendar and the factors are those the game makes; the edges
    // of each are taken.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const TDateTime firstDay = EncodeDate(2014, 3, 1);
    // The calendar is a half-open range: 1 March 2014 at midnight is accepted and 1 January 2065
    // at midnight is not. One second is 1 / 86400 of a day, so the cases sit one second to either
    // side of the edges.
    const TDateTime afterLastDay = EncodeDate(2065, 1, 1);
    const std::pair<std::function<void(tGameState&)>, bool> dateAndFactors[] = {
        {[](tGameState& g) { g.gameDate = kNaN; }, false},
        {[](tGameState& g) { g.gameDate = kInf; }, false},
        {[](tGameState& g) { g.gameDate = -kInf; }, false},
        {[](tGameState& g) { g.gameDate = -1e308; }, false},
        {[](tGameState& g) { g.gameDate = 1e12; }, false},
        {[](tGameState& g) { g.gameDate = -700000; }, false}, // before the year 1
        {[=](tGameState& g) { g.gameDate = firstDay - 1.0 / 86400; }, false},
        {[=](tGameState& g) { g.gameDate = afterLastDay; }, false},
        {[=](tGameState& g) { g.gameDate = firstDay; }, true},
        {[=](tGameState& g) { g.gameDate = afterLastDay - 1.0 / 86400; }, true},
        {[](tGameState& g) { g.priceFactor = std::numeric_limits<float>::quiet_NaN(); }, false},
        {[](tGameState& g) { g.priceFactor = -5; }, false},
        {[](tGameState& g) { g.priceFactor = 1e30f; }, false},
        {[](tGameState& g) { g.priceFactor = 0.9f; }, false},
        {[](tGameState& g) { g.priceFactor = 0.8f; }, true},
        {[](tGameState& g) { g.priceFactor = 1.2f; }, true},
        {[](tGameState& g) { g.loanInterest = kNaN; }, false},
        {[](tGameState& g) { g.loanInterest = kInf; }, false},
        {[](tGameState& g) { g.loanInterest = -1; }, false},
        {[](tGameState& g) { g.loanInterest = 0.5; }, false},
        {[](tGameState& g) { g.loanInterest = 2; }, false},
        {[](tGameState& g) { g.loanInterest = 1; }, true},
        {[](tGameState& g) { g.loanInterest = (20.0 - 1.0) / 100.0 + 1.0 + 5 / 100.0; }, true},
    };
    // The functions in the table have no names, so the index is printed to tell which case failed.
    for (std::size_t i = 0; i < std::size(dateAndFactors); ++i) {
        tGameState g = ok;
        dateAndFactors[i].first(g);
        EXPECT_EQ(IsValidGameState(g), dateAndFactors[i].second) << "case " << i;
    }

    // A running loan: the last instalment of five years still to come is fine, anything the
    // bank or the instalments cannot work with fails.
    ok.loanTaken = true;
    // The highest amount accepted, as 200001 is refused below; at the other end 9999 is refused.
    ok.loanAmount = 200000;
    ok.loanYears = 5;
    // Five years make 60 monthly instalments, so 59 paid leaves one to come, while 60 paid on a
    // loan still running is refused.
    ok.loanMonthsPaid = 59;
    ok.loanTotalToRepay = 250000;
    ok.loanInstalment = 4000;
    ok.loanStartDate = EncodeDate(2015, 1, 31);
    EXPECT_TRUE(IsValidGameState(ok));
    // Besides NaN and infinity, the start date is tried with 3.0e6, a finite day number that lies
    // beyond the year 9999, whose last day is 2958465.
    const std::function<void(tGameState&)> loanBreakers[] = {
        [](tGameState& g) { g.loanYears = 0; },
        [](tGameState& g) { g.loanYears = 6; },
        [](tGameState& g) { g.loanMonthsPaid = 60; },
        [](tGameState& g) { g.loanMonthsPaid = -1; },
        [](tGameState& g) { g.loanAmount = 9999; },
        [](tGameState& g) { g.loanAmount = 200001; },
        [](tGameState& g) { g.loanTotalToRepay = -1; },
        [](tGameState& g) { g.loanInstalment = -1; },
        [](tGameState& g) { g.loanStartDate = std::numeric_limits<double>::quiet_NaN(); },
        [](tGameState& g) { g.loanStartDate = std::numeric_limits<double>::infinity(); },
        [](tGameState& g) { g.loanStartDate = 3.0e6; }};
    for (const auto& breakIt : loanBreakers) {
        tGameState g = ok;
        breakIt(g);
        EXPECT_FALSE(IsValidGameState(g));
        // Without a loan the same fields are not looked at.
        g.loanTaken = false;
        EXPECT_TRUE(IsValidGameState(g));
    }
}

TEST(GameState, ResetLoanClearsTheBlockAndTheGameEnd)
{
    // Gives the fields values that differ from the ones expected after the reset, so a field that
    // ResetLoan forgets shows up.
    tGameState g;
    g.loanAmount = 5;
    g.loanTotalToRepay = 6;
    g.loanInstalment = 7;
    g.loanYears = 8;
    g.loanStartDate = 9;
    g.loanMonthsPaid = 10;
    g.loanInterest = 1.1;
    g.loanTaken = true;
    g.gameEnded = true;
    g.freePlay = true;
    g.ResetLoan();
    // The amount goes back to 10000 and the term to 1 year, not to zero, unlike the other numbers
    // of the block.
    EXPECT_EQ(g.loanAmount, 10000);
    EXPECT_EQ(g.loanTotalToRepay, 0);
    EXPECT_EQ(g.loanInstalment, 0);
    EXPECT_EQ(g.loanYears, 1);
    EXPECT_EQ(g.loanStartDate, 0);
    EXPECT_EQ(g.loanMonthsPaid, 0);
    EXPECT_EQ(g.loanInterest, 0);
    EXPECT_FALSE(g.loanTaken);
    EXPECT_FALSE(g.gameEnded);
    EXPECT_TRUE(g.freePlay) << "outside the loan block";
}

TEST(MapCoordinate, EqualityIgnoresDAndOperatorsTakeDFromTheRight)
{
    // Two coordinates are equal when X and Y match, so 7 against 9 in D makes no difference, while
    // a Y of 5 instead of 4 does.
    const auto a = tMapCoordinate::Create(3, 4, 7);
    EXPECT_TRUE(a == tMapCoordinate::Create(3, 4, 9));
    EXPECT_FALSE(a != tMapCoordinate::Create(3, 4, 9));
    EXPECT_TRUE(a != tMapCoordinate::Create(3, 5, 7));
    const auto sum = a + tMapCoordinate::Create(1, 1, 2);
    EXPECT_EQ(sum.X, 4);
    EXPECT_EQ(sum.Y, 5);
    // D is taken over, not added: 7 and 2 give 2 here, and the subtraction below gives 2 as well,
    // not 5.
    EXPECT_EQ(sum.D, 2);
    const auto diff = a - tMapCoordinate::Create(1, 1, 2);
    EXPECT_EQ(diff.X, 2);
    EXPECT_EQ(diff.Y, 3);
    EXPECT_EQ(diff.D, 2);

    TMemoryStream s;
    WriteMapCoordinate(s, kNoCell);
    ASSERT_EQ(s.Size(), kMapCoordinateSize);
    s.SetPosition(0);
    // The value must come back with its sign, because D is -1 in kNoCell.
    EXPECT_EQ(ReadMapCoordinate(s).D, -1);
}

TEST(Command, ResetKeepsBuildingAndSumAndClearsTheMapTools)
{
    tCommand c;
    c.itemType = mcBuildings;
    c.itemName = "[BUILDING SILO]";
    c.fromPos = tMapCoordinate::Create(1, 2, 3);
    c.toPos = tMapCoordinate::Create(4, 5, 6);
    c.selectedTerritoryID = 9;
    c.selectedBuildingID = 12;
    c.roadImageName = "road";
    c.selectedCategory1 = mcPlants;
    c.selectedItemName1 = "a";
    c.selectedItemCost1 = 10;
    c.selectedCategory2 = mcSpray;
    c.selectedItemName2 = "b";
    c.selectedItemCost2 = 20;
    c.sumOfCost = 30;
    // These flags are globals and not part of a command, so they are set separately from the
    // fields of c.
    TerritoryDragValid = RoadPreviewValid = RoadPlacementOk = BuildingPreviewValid = true;
    RoadToolActive = true;
    BuildingPlacementState = 2;

    AICommand.Reset(); // any command clears the shared tool state
    EXPECT_FALSE(TerritoryDragValid || RoadPreviewValid || RoadPlacementOk || BuildingPreviewValid);
    EXPECT_EQ(BuildingPlacementState, 0);
    EXPECT_TRUE(RoadToolActive) << "not one of the five";
    // Reset leaves this flag alone, so it is put back by hand; otherwise it would stay set for the
    // tests that follow.
    RoadToolActive = false;

    c.Reset();
    EXPECT_EQ(c.itemType, mcNone);
    EXPECT_TRUE(c.itemName.Empty());
    // Equality with kNoCell ignores D, so D needs a check of its own.
    EXPECT_EQ(c.fromPos.D, -1);
    EXPECT_TRUE(c.fromPos == kNoCell);
    EXPECT_TRUE(c.toPos == kNoCell);
    EXPECT_EQ(c.selectedTerritoryID, -1);
    EXPECT_TRUE(c.roadImageName.empty());
    EXPECT_EQ(c.selectedCategory1, mcNone);
    EXPECT_EQ(c.selectedCategory2, mcNone);
    EXPECT_TRUE(c.selectedItemName1.Empty() && c.selectedItemName2.Empty());
    EXPECT_EQ(c.selectedItemCost1, 0);
    EXPECT_EQ(c.selectedItemCost2, 0);
    // The building and the sum outlive a reset, so code that needs them cleared must do that
    // itself.
    EXPECT_EQ(c.selectedBuildingID, 12);
    EXPECT_EQ(c.sumOfCost, 30);

    tFarmersCenterCommandParams p{mcVehicles, sbVehicles_Sprayer, 5, fccAnimals};
    p.Reset();
    EXPECT_EQ(p.selected_MainCategory, mcNone);
    EXPECT_EQ(p.selected_SubCategory, sbAll);
    EXPECT_EQ(p.selected_Quantity, 0);
    EXPECT_EQ(p.command, fccNone);
}

TEST(Globals, InitialValues)
{
    // These values are shared by the whole program, so a test that ran earlier and left one of
    // them changed would make this one fail.
    EXPECT_EQ(SaveFileVersion, 3);
    EXPECT_EQ(MapZoom, 1.0);
    EXPECT_EQ(MainFontIndex, -1);
    EXPECT_EQ(CursorCellX, -1);
    EXPECT_EQ(CursorCellY, -1);
    EXPECT_EQ(GameState.money, 0);
    // A command that was never reset starts with territory 0, while Reset sets -1.
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, 0);
    EXPECT_EQ(DifficultyPresets[0].startMoney, 30000);
    EXPECT_EQ(DifficultyPresets[1].startStars, 25);
    EXPECT_EQ(DifficultyPresets[2].loanInterestPercent, 5);
    EXPECT_EQ(DifficultyPresets[2].mapSizeX, 250);
    EXPECT_EQ(FormatHourMinute.LongTimeFormat, "h:nn");
    // The hour is written without a leading zero, but minutes and seconds have two digits: 7, 5
    // and 9 become 7:05:09.
    EXPECT_EQ(TimeToStr(EncodeTime(7, 5, 9, 0), FormatHourMinuteSecond), "7:05:09");
    double v = 0;
    // FormatDataFile takes a point as the decimal separator, so 2.75 is read as a fraction.
    EXPECT_TRUE(TryStrToFloat("2.75", v, FormatDataFile));
    EXPECT_EQ(v, 2.75);
    // The last members keep their ordinals.
    EXPECT_EQ(sbFarmWorker, 29);
    // A member inserted or removed ahead of the last one would shift its number, and with it the
    // meaning of numbers already in use.
    EXPECT_EQ(gs_InWinter, 14);
    EXPECT_EQ(fccAnimals, 12);
    EXPECT_EQ(altWarning, 11);
    EXPECT_EQ(tbsWinter, 13);
}

} // namespace
} // namespace quorvane
