#pragma once

// The animal sprites that stand in the pens.
//
// What an animal saves after its element record, 269 bytes:
//     0 animalID Int32 (0 not set), 4 animalName FixedString (the definition's name key),
//   260 animRepeatCount Int32, 264 assignedToBuildingID Int32 (0 not set), 268 animState.
// A whole animal in a stream: sprite (607), element record (65), that record (269).

#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "simulation/GameWorld.h"
#include "simulation/UMapElementClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

struct tAnimalData;

struct tAnimalSpriteProperties {
    int32_t animalID = 0;
    FixedString animalName;
    int32_t animRepeatCount = 1;
    int32_t assignedToBuildingID = 0;
    tAnimalAnimState animState = asNone;
};

inline constexpr int64_t kAnimalSpritePropertiesSize = 269;
inline constexpr int64_t kAnimalStreamSize = 607 + 65 + 269;
// A pen shows at most this many animal sprites, however large the herd.
inline constexpr int32_t kMaxAnimalSprites = 6;

void Transfer(TRecordIO& io, tAnimalSpriteProperties& r);
// Empty when a read record may be applied; otherwise what is wrong with it.
std::string CheckAnimalSpriteProperties(const tAnimalSpriteProperties& r);

// One animal of a herd: it stands still, looks about (idle) or grazes (eat), each for a run of
// its animation, and picks the next at random when a run's repeats are done.
class TAnimal : public TMapElementClass {
public:
    // With putToList the animal enters AnimalList. In a pen it stands in the pen's list of map
    // objects as well (SetinList), which it leaves by itself when freed.
    TAnimal(TSpriteEngine* AParent, bool putToList);
    // Leaves AnimalList, so that it never holds a freed animal.
    ~TAnimal() override;

    void OnAnimEnd() override;
    int32_t ToStream(TMemoryStream& Stream) override;
    // Reads and checks all three records before applying any: a damaged animal throws
    // EStreamError and stays as it was.
    int32_t FromStream(TMemoryStream& Stream) override;
    // Sets the image of the animation state; false when the herd's definition is unknown.
    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;

    // The herd's definition, or nil.
    const tAnimalData* AnimalData() const;

    tAnimalSpriteProperties properties;
};

// A list of animal sprites. Clearing it marks every sprite dead for its engine to free; a
// sprite that goes leaves AnimalList by itself.
class TAnimalList {
public:
    TAnimalList() = default;
    // Clears the list.
    ~TAnimalList();
    TAnimalList(const TAnimalList&) = delete;
    TAnimalList& operator=(const TAnimalList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Add(TAnimal* Item) { FItems.push_back(Item); }
    TAnimal* GetItem(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void SetItem(int32_t Index, TAnimal* Item) { FItems.at(static_cast<size_t>(Index)) = Item; }
    // Takes the animal out of the list (it lives on).
    void Remove(const TAnimal* Item);
    // The index of the last animal with the animalID, or -1.
    int32_t GetNum(int32_t id) const;
    void Clear();
    const std::vector<TAnimal*>& Items() const { return FItems; }

    void ToStream(TMemoryStream& Stream) const;
    // Clears the list, then reads the count and the animals onto the engine (see
    // AnimalsFromStream), each entered into this list too. Returns the count.
    int32_t FromStream(TMemoryStream& Stream, TSpriteEngine* engine);

private:
    std::vector<TAnimal*> FItems;
};

// AnimalList: owned by the world (simulation/GameWorld.h).

// The three records of one saved animal.
struct tAnimalStreamRecords {
    tSpritePart sprite;
    tMapElementProperties element;
    tAnimalSpriteProperties animal;
};
// Reads one animal's records and checks them; throws EStreamError for a short or damaged one.
tAnimalStreamRecords ReadAnimalStreamRecords(TMemoryStream& Stream);

// A run of animals in a stream: the count, then each animal's stream.
void AnimalsToStream(TMemoryStream& Stream, const std::vector<TAnimal*>& animals);
// Reads such a run onto the engine, every animal entered into AnimalList. The whole run is read
// and checked before an animal is made: a count beyond the bytes or a damaged animal throws
// EStreamError and makes none.
std::vector<TAnimal*> AnimalsFromStream(TMemoryStream& Stream, TSpriteEngine* engine);
// The animals of a pen's list of map objects.
std::vector<TAnimal*> AnimalsOf(const TMapElementItems& items);

// The sprites a pen shows for count animals of a herd bought maxNumber strong: count x 6 /
// maxNumber rounded, at least one while any animal lives; none for a herd bought empty.
int32_t AnimalSpritesWanted(int32_t count, int32_t maxNumber);

// Brings a pen's sprites to the number wanted: removes sprites at random (each leaves the list,
// is marked dead and gives its cell back to the free places) or adds them at random free places
// (the place taken from the list) while places are left. A new sprite stands on the engine in
// AnimalList and the pen's list, named after the herd, with a small random offset and mirrored
// half the time.
void MatchAnimalSprites(TMapElementItems& penAnimals, std::vector<tMapCoordinate>& freePlaces, int32_t wanted,
                        const std::string& animalName, int32_t buildingID, TSpriteEngine* engine);

} // namespace quorvane
