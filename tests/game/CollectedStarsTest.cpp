#include "game/FarmersCentreFixture.h"

#include "gui/UGUIeImage.h"
#include "gui/UGUIeWindow.h"
#include "platform/window/HeadlessHostWindow.h"
#include "simulation/AcquiredStars.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/ULoadSave.h"
#include "simulation/ULogMessages.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// The stars that fields and buildings collect, picked up by a click on their star on the map,
// in a game that is saved, loaded and played on.
class CollectedStars : public FarmersCentreGame {
protected:
    // The view on the field and the frames that move its panel there.
    void LookAt(const TTerritory& field)
    {
        const tTerritoryProperties& p = field.properties;
        GroundAt(p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2)
            ->SetScreenCenteredThisObject();
        game->Host().RunPasses(2);
    }
    void LookAt(TBuilding& building)
    {
        building.SetScreenCenteredThisObject();
        game->Host().RunPasses(2);
    }
    // A press on the star as the player gives it, where the star was before the press.
    template <class Object>
    void PressStar(Object& object)
    {
        LookAt(object);
        ASSERT_TRUE(object.acquiredStars->ObjectVisible());
        Click(object.animatedStar);
    }
    // The game as a save holds it, read back as the load page reads it: on an empty log.
    static void SaveAndLoad(const std::vector<std::uint8_t>& file)
    {
        KeepLogMessages(0);
        ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
    }
    static std::int32_t RentedField(std::int32_t w, std::int32_t h)
    {
        for (std::int32_t y = 4; y + h < MissionData->MapSizeY - 4; y += 2)
            for (std::int32_t x = 4; x + w < MissionData->MapSizeX - 4; x += 2)
                if (TerritoryAreaTakeable({x, y, -1}, w, h))
                    return RentLand({x, y, 0}, w, h, 10)->properties.ID;
        ADD_FAILURE() << "no place to rent";
        return -1;
    }
    static TTerritory& FieldOf(std::int32_t id)
    {
        TTerritory* field = TerritoryList->GetItemByID(id);
        EXPECT_NE(field, nullptr) << "field " << id;
        return *field;
    }
    static void GiveUp(std::int32_t id)
    {
        TTerritory* field = &FieldOf(id);
        ASSERT_EQ(EndRent(field), tLandDeal::done);
    }
};

TEST_F(CollectedStars, ALoadedFieldsStarBooksTheFieldsOwnStars)
{
    struct tCase {
        const char* name;
        bool removedBeforeTheSave;
        std::int32_t fieldsAfterTheSave;
    };
    for (const tCase& c : {tCase{"fields made after the save", false, 3}, tCase{"a field removed before", true, 0}}) {
        SCOPED_TRACE(c.name);
        const std::int32_t gone = c.removedBeforeTheSave ? RentedField(5, 5) : -1;
        const std::int32_t id = RentedField(4, 4);
        if (gone >= 0)
            GiveUp(gone);
        FieldOf(id).properties.SetCollectedStars(2);
        const std::vector<std::uint8_t> file = SaveGameToBytes();
        for (std::int32_t i = 0; i < c.fieldsAfterTheSave; ++i)
            RentedField(3, 3);
        SaveAndLoad(file);

        TTerritory& field = FieldOf(id);
        EXPECT_EQ(field.animatedStar->ID, id);
        const std::int32_t stars = GameState.stars;
        PressStar(field);
        EXPECT_EQ(GameState.stars, stars + 2);
        EXPECT_EQ(field.properties.CollectedStars(), 0);
        GiveUp(id);
    }
}

TEST_F(CollectedStars, APressedStarGoesAtOnceAndASecondPressPlaysNothing)
{
    TTerritory& field = FieldOf(RentedField(4, 4));
    field.properties.SetCollectedStars(2);
    LookAt(field);
    EXPECT_TRUE(field.acquiredStars->ObjectVisible()) << "the star shows as soon as stars wait";
    const std::int32_t stars = GameState.stars;
    const TGUIObject* star = field.animatedStar;
    Click(star);
    EXPECT_EQ(GameState.stars, stars + 2);
    EXPECT_FALSE(field.acquiredStars->ObjectVisible()) << "the star goes with the press, not at the next day";

    // The place where the star was takes the next press as the map's; no star sound comes.
    const std::uint32_t sound = StarsSoundChannel.load();
    Click(star);
    EXPECT_EQ(GameState.stars, stars + 2);
    const std::uint32_t after = StarsSoundChannel.load();
    EXPECT_TRUE(after == sound || after == 0) << "the star sound played again";
    // A star pressed with none waiting (the press came before a refresh) books and plays nothing.
    AcquiredStarImageClick(field.animatedStar, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(StarsSoundChannel.load(), after);
}

TEST_F(CollectedStars, AGamePlayedOnAfterALoadBooksEveryStarToItsOwner)
{
    // Fields made and given back before the save, more made after it and after the load; the
    // player's buildings of the starting farm hold stars too.
    const std::int32_t a = RentedField(4, 4);
    const std::int32_t b = RentedField(5, 4);
    const std::int32_t c = RentedField(3, 4);
    GiveUp(b);
    FieldOf(a).properties.SetCollectedStars(1);
    FieldOf(c).properties.SetCollectedStars(3);
    std::vector<std::int32_t> buildings;
    for (std::int32_t i = 0; i < BuildingList->Count(); ++i) {
        TBuilding* building = BuildingList->GetItem(i);
        if (building->IsPlayers() && building->baseGUI && building->baseGUI->ObjectVisible()) {
            buildings.push_back(building->buildingProperties.ID);
            building->buildingProperties.SetCollectedStars(10 + i);
        }
    }
    ASSERT_GE(buildings.size(), 2u);
    const std::vector<std::uint8_t> file = SaveGameToBytes();
    RentedField(3, 3);
    SaveAndLoad(file);
    ASSERT_TRUE(game->RunDay());
    const std::int32_t d = RentedField(4, 3);
    FieldOf(d).properties.SetCollectedStars(4);
    GiveUp(a);
    const std::int32_t e = RentedField(3, 3);
    FieldOf(e).properties.SetCollectedStars(5);

    // Each press books the stars its object holds and empties only that object.
    const auto counts = [&] {
        std::map<std::string, std::int32_t> held;
        for (const std::int32_t id : {c, d, e})
            held["field " + std::to_string(id)] = FieldOf(id).properties.CollectedStars();
        for (const std::int32_t id : buildings)
            held["building " + std::to_string(id)] = BuildingList->GetItemByID(id)->buildingProperties.CollectedStars();
        return held;
    };
    const auto press = [&](const std::string& name, auto& object, std::int32_t held) {
        SCOPED_TRACE(name);
        std::map<std::string, std::int32_t> expected = counts();
        ASSERT_GT(expected[name], 0);
        const std::int32_t stars = GameState.stars;
        PressStar(object);
        EXPECT_EQ(GameState.stars, stars + held);
        expected[name] = 0;
        EXPECT_EQ(counts(), expected);
    };
    for (const std::int32_t id : {c, d, e})
        press("field " + std::to_string(id), FieldOf(id), FieldOf(id).properties.CollectedStars());
    for (const std::int32_t id : buildings) {
        TBuilding& building = *BuildingList->GetItemByID(id);
        press("building " + std::to_string(id), building, building.buildingProperties.CollectedStars());
    }
}

} // namespace
} // namespace quorvane::fixtures
