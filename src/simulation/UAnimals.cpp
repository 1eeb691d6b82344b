/*
 * Runs the animal sprites of the pens: their animation states, their saved form and how many of
 * them a pen shows. The end of an animation leads through OnAnimEnd to a repeat or to a random new
 * state, whose picture SetProperAnimImageRegardingStatus sets. Loading a run reads and checks the
 * records first and makes the sprites after. An animal made with putToList enters the shared
 * AnimalList and leaves it in its destructor, while MatchAnimalSprites keeps one pen's sprites and
 * its free places in step.
 */
#include "simulation/UAnimals.h"

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "simulation/RecordChecks.h"

#include <algorithm>

namespace quorvane {

void Transfer(TRecordIO& io, tAnimalSpriteProperties& r)
{
    io.At(0);
    Transfer(io, r.animalID);
    io.At(4);
    Transfer(io, r.animalName);
    io.At(260);
    Transfer(io, r.animRepeatCount);
    io.At(264);
    Transfer(io, r.assignedToBuildingID);
    io.At(268);
    // The state travels as one byte through a local: a write carries the value out, a read brings
    // the new one back. Its range is tested later, by CheckAnimalSpriteProperties.
    auto state = static_cast<uint8_t>(r.animState);
    Transfer(io, state);
    r.animState = static_cast<tAnimalAnimState>(state);
    io.At(kAnimalSpritePropertiesSize);
}

std::string CheckAnimalSpriteProperties(const tAnimalSpriteProperties& r)
{
    // A value past asEat would match no case in the switch that picks the image and leave the name
    // empty.
    if (r.animState > asEat)
        return "saved animal state " + std::to_string(r.animState) + " is out of range";
    return {};
}

namespace {

// The pen's fence, with the yard it encloses, stands on the pen's far corner and so draws after
// the cells the animals stand on; the animals are lifted over it (by at most five cells' worth).
constexpr int32_t kAnimalDepthOverPen = 1000;

} // namespace

TAnimal::TAnimal(TSpriteEngine* AParent, bool putToList) : TMapElementClass(AParent, putToList)
{
    baseProperties.haveToAnim = true;
    if (putToList && AnimalList)
        AnimalList->Add(this);
}

TAnimal::~TAnimal()
{
    if (AnimalList)
        AnimalList->Remove(this);
}

const tAnimalData* TAnimal::AnimalData() const
{
    const std::string name = properties.animalName.Str();
    for (const auto& data : AnimalDataList) {
        if (data->animalName == name)
            return data.get();
    }
    return nullptr;
}

bool TAnimal::SetProperAnimImageRegardingStatus(tGrowState)
{
    const tAnimalData* data = AnimalData();
    if (!data)
        return false;
    const std::string archive = ArchiveName(data->mediaFileID);
    std::string image;
    switch (properties.animState) {
    case asNone:
        // A still animal keeps the picture it has and holds it for a while. The run starts
        // anew even so: a sprite left without a run would never pick its next state.
        image = ImageName().empty() ? archive + data->animImageNameIdle1.Str() : ImageName();
        // Random(20) gives 0 to 19, so a still animal holds its picture for 50 to 69 runs of a
        // single frame.
        properties.animRepeatCount = Random(20) + 50;
        break;
    case asIdle:
        image = archive + data->animImageNameIdle1.Str();
        properties.animRepeatCount = 1;
        break;
    case asEat:
        image = archive + data->animImageNameEat.Str();
        properties.animRepeatCount = 1;
        break;
    }
    SetImageName(image);
    // PatternCount is read after SetImageName so that it counts the new picture's frames; max
    // keeps the run at one frame or more.
    const int32_t frames = properties.animState == asNone ? 1 : std::max(PatternCount(), 1);
    SetPatternIndex(0);
    SetAnimPos(0.0f);
    SetAnim(image, 0, frames, 1.0f, false, MirrorX(), true, pmForward);
    return true;
}

void TAnimal::OnAnimEnd()
{
    // A count of 1 drops to 0 and a state is drawn, which may be the old one again; 50 drops to 49
    // and the same run starts over.
    --properties.animRepeatCount;
    if (properties.animRepeatCount <= 0) {
        properties.animState = static_cast<tAnimalAnimState>(Random(3));
        SetProperAnimImageRegardingStatus(gs_None);
        return;
    }
    SetPatternIndex(AnimStart());
    SetAnimPos(static_cast<float>(AnimStart()));
    SetDoAnimate(true);
}

int32_t TAnimal::ToStream(TMemoryStream& Stream)
{
    TMapElementClass::ToStream(Stream);
    WriteRecord(Stream, properties);
    return 1;
}

int32_t TAnimal::FromStream(TMemoryStream& Stream)
{
    const tAnimalStreamRecords records = ReadAnimalStreamRecords(Stream);
    ApplySpritePart(records.sprite);
    ApplyElementProperties(records.element);
    properties = records.animal;
    return 1;
}

tAnimalStreamRecords ReadAnimalStreamRecords(TMemoryStream& Stream)
{
    tAnimalStreamRecords r;
    r.sprite = ReadRecord<tSpritePart>(Stream);
    r.element = ReadRecord<tMapElementProperties>(Stream);
    r.animal = ReadRecord<tAnimalSpriteProperties>(Stream);
    std::string fault = CheckSpritePart(r.sprite);
    if (fault.empty())
        fault = CheckMapElementProperties(r.element);
    if (fault.empty())
        fault = CheckAnimalSpriteProperties(r.animal);
    if (!fault.empty())
        throw EStreamError(fault);
    return r;
}

TAnimalList::~TAnimalList()
{
    Clear();
}

void TAnimalList::Remove(const TAnimal* Item)
{
    // An animal that is not listed is no error: the destructor calls this even for one made
    // without putToList.
    std::erase(FItems, Item);
}

int32_t TAnimalList::GetNum(int32_t id) const
{
    for (size_t i = FItems.size(); i-- > 0;) {
        if (FItems[i]->properties.animalID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TAnimalList::Clear()
{
    // The items move to a local first: deleting an animal runs its destructor, which calls
    // AnimalList->Remove and could otherwise change the vector under this loop.
    std::vector<TAnimal*> items;
    items.swap(FItems);
    for (TAnimal* animal : items) {
        if (animal->Engine())
            animal->Dead();
        else
            delete animal;
    }
}

void TAnimalList::ToStream(TMemoryStream& Stream) const
{
    AnimalsToStream(Stream, FItems);
}

int32_t TAnimalList::FromStream(TMemoryStream& Stream, TSpriteEngine* engine)
{
    // The old animals go before anything is read, so a stream that throws leaves this list empty.
    Clear();
    const std::vector<TAnimal*> animals = AnimalsFromStream(Stream, engine);
    // AnimalsFromStream entered them into AnimalList; this list takes them as well unless it is
    // AnimalList itself.
    if (this != AnimalList.get())
        FItems.insert(FItems.end(), animals.begin(), animals.end());
    return static_cast<int32_t>(animals.size());
}

void AnimalsToStream(TMemoryStream& Stream, const std::vector<TAnimal*>& animals)
{
    Stream.WriteInt32(static_cast<int32_t>(animals.size()));
    for (TAnimal* animal : animals)
        animal->ToStream(Stream);
}

std::vector<TAnimal*> AnimalsFromStream(TMemoryStream& Stream, TSpriteEngine* engine)
{
    const int32_t count = ReadRecordCount(Stream, kAnimalStreamSize, "animals");
    // An empty run is accepted without an engine.
    if (count > 0 && !engine)
        throw EStreamError("the animals have no sprite engine to go to");
    std::vector<tAnimalStreamRecords> read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        read.push_back(ReadAnimalStreamRecords(Stream));
    std::vector<TAnimal*> animals;
    for (const tAnimalStreamRecords& r : read) {
        // The constructor enters the sprite into AnimalList. Unlike MatchAnimalSprites, this loop
        // calls neither SetinList nor AddObjectToMap.
        auto* animal = TSprite::AddNew<TAnimal>(engine, true);
        animal->ApplySpritePart(r.sprite);
        animal->ApplyElementProperties(r.element);
        animal->properties = r.animal;
        animals.push_back(animal);
    }
    return animals;
}

std::vector<TAnimal*> AnimalsOf(const TMapElementItems& items)
{
    std::vector<TAnimal*> animals;
    for (TMapElementClass* item : items)
        if (auto* animal = dynamic_cast<TAnimal*>(item))
            animals.push_back(animal);
    return animals;
}

int32_t AnimalSpritesWanted(int32_t count, int32_t maxNumber)
{
    if (count <= 0 || maxNumber <= 0)
        return 0;
    // The product is taken in double, so it cannot overflow an Int32. 10 of 30 gives 2; 1 of 100
    // rounds to 0 and is raised to 1; 40 of 30 gives 8 and is cut to 6.
    const auto wanted = static_cast<int32_t>(Round(static_cast<double>(count) * kMaxAnimalSprites / maxNumber));
    return std::clamp(wanted, 1, kMaxAnimalSprites);
}

// One call either removes or adds, since removal stops at the number wanted; the cells it frees
// serve a later call.
void MatchAnimalSprites(TMapElementItems& penAnimals, std::vector<tMapCoordinate>& freePlaces, int32_t wanted,
                        const std::string& animalName, int32_t buildingID, TSpriteEngine* engine)
{
    const auto count = [&penAnimals] { return static_cast<int32_t>(penAnimals.size()); };
    // Without this a negative number would keep the removing loop going on an empty list.
    wanted = std::max(wanted, 0);
    while (count() > wanted) {
        TMapElementClass* animal = penAnimals[static_cast<size_t>(Random(count()))];
        // Leaving the list is what lowers count(). Dead only marks the sprite, so without this
        // step the loop would not end.
        animal->SetinList(nullptr);
        freePlaces.push_back(animal->baseProperties.mapPos);
        animal->Dead();
    }
    while (count() < wanted && !freePlaces.empty() && engine) {
        const auto place = static_cast<size_t>(Random(static_cast<int32_t>(freePlaces.size())));
        const tMapCoordinate cell = freePlaces[place];
        // Taking the place out of the list keeps the next new sprite from drawing the same entry.
        freePlaces.erase(freePlaces.begin() + static_cast<std::ptrdiff_t>(place));
        auto* animal = TSprite::AddNew<TAnimal>(engine, true);
        animal->baseProperties.AnimSpeed = 1.0f;
        animal->baseProperties.mapPos = cell;
        // The offsets run from -2 to 11 in x and from -2 to 7 in y.
        animal->baseProperties.offsetX = Random(14) - 2;
        animal->baseProperties.offsetY = Random(10) - 2;
        animal->baseProperties.offsetZ = kAnimalDepthOverPen;
        animal->SetMirrorX(Random(2) == 1);
        animal->properties.animalName = animalName;
        animal->properties.assignedToBuildingID = buildingID;
        animal->AddObjectToMap(true, true);
        // Entering the pen's list raises count(), which brings the loop to its end.
        animal->SetinList(&penAnimals);
    }
}

} // namespace quorvane
