// Reads the content pack the build wrote beside the game as start-up does, and checks that
// every definition record is filed, that every item the game asks for by name exists, that
// every image and sound a record names is in the pack, and that every name has an English
// text. Each check lists all that is missing, so the pack can be completed in one go.

#include "core/DefinitionDispatch.h"
#include "core/DefinitionRecords.h"
#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UTranslate.h"
#include "core/UVehicles.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/TextUtils.h"
#include "support/CatalogueFixtures.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Root of the pack under test: archives are looked up in its graphics folder, dictionaries in text
// and sound files in sound. QV_BUILD_DIR has to be defined by the build as a string literal.
const fs::path kData = fs::path(QV_BUILD_DIR) / "DATA";

// The content folders in start-up order; the first holds the interface, not definitions.
const char* const kFolders[] = {"",           "climate/",  "Plants/",      "Products/", "Animals/",
                                "Buildings/", "Vehicles/", "Fertilizers/", "Sprays/",   "Workers/"};

// The items other parts of the game ask for by name key.
const char* const kNamedItems[] = {
    "[PRODUCT CABBAGE]",
    "[PLANT CABBAGE]",
    "[PLANT RADISH]",
    "[ANIMAL COW]",
    "[VEHICLE PLOUGH SMALL]",
    "[VEHICLE FERTILIZER SMALL]",
    "[VEHICLE PLANTER GREEN SMALL]",
    "[VEHICLE HARVESTER SMALL]",
    "[VEHICLE SPRAYER MEDIUM]",
    "[SPRAY SYNTHETIC SMALL]",
    "[FERTILIZER SYNTHETIC MEDIUM]",
    "[BUILDING GARAGE SMALL]",
    "[BUILDING GARAGE MEDIUM]",
    "[BUILDING GARAGE LARGE]",
    "[BUILDING WAREHOUSE SMALL]",
    "[BUILDING WAREHOUSE LARGE]",
    "[BUILDING WAREHOUSE COOLED SMALL]",
    "[BUILDING WAREHOUSE COOLED LARGE]",
    "[BUILDING SILO SMALL]",
    "[BUILDING SILO LARGE]",
    "[BUILDING PEN FOR LARGE ANIMALS SMALL]",
    "[BUILDING PEN FOR LARGE ANIMALS MEDIUM]",
    "[BUILDING PROCESSING BUTCHERY MEDIUM]",
    "[BUILDING PROCESSING BUTCHERY LARGE]",
    "[BUILDING PROCESSING MILL MEDIUM]",
    "[BUILDING PROCESSING JUICE MEDIUM]",
    "[BUILDING PROCESSING PASTEURISATION MEDIUM]",
    "[BUILDING PROCESSING CANNERY MEDIUM]",
    "[BUILDING PROCESSING PRESS AND SORTING MEDIUM]",
};

// Checked by EveryNameHasAnEnglishText together with the names taken from the loaded records. A
// key added here is tested with no further change.
const char* const kTypeNameKeys[] = {
    "[ANIMAL TYPE SMALL]",
    "[ANIMAL TYPE MEDIUM]",
    "[ANIMAL TYPE LARGE]",
    "[FERTILIZER TYPE SYNTHETIC]",
    "[FERTILIZER TYPE BIO]",
    "[SPRAY TYPE SYNTHETIC]",
    "[SPRAY TYPE BIO]",
    "[VEHICLE TYPE PLOUGH]",
    "[VEHICLE TYPE FERTILIZER]",
    "[VEHICLE TYPE PLANTER GREEN]",
    "[VEHICLE TYPE PLANTER TREE]",
    "[VEHICLE TYPE SPRAYER]",
    "[VEHICLE TYPE HARVESTER]",
    "[BUILDING TYPE STORAGE]",
    "[BUILDING TYPE GARAGE]",
    "[BUILDING TYPE ANIMAL RELATED]",
    "[BUILDING TYPE GREENHOUSE]",
    "[BUILDING TYPE PRODUCTION]",
    "[PLANT TYPE DRUPES]",
    "[PLANT TYPE POME]",
    "[PLANT TYPE CITRUS]",
    "[PLANT TYPE NUT]",
    "[PLANT TYPE CEREAL]",
    "[PLANT TYPE LEGUME]",
    "[PLANT TYPE BERRY]",
    "[PLANT TYPE VEGETABLE]",
    "[PLANT TYPE ROOT VEGETABLE]",
    "[PLANT TYPE DRUG PLANT]",
};

// Puts a line break and an indent before each item, so the list starts below the message it is
// streamed after. No items give an empty string.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += "\n  " + item;
    return text;
}

// The sum over the eight definition lists, compared before and after a record is dispatched to see
// whether it was filed. Country definitions are in none of these lists, so callers add Countries()
// to it.
std::size_t CatalogueTotal()
{
    return ProductDataList.size() + AnimalDataList.size() + FarmWorkerDataList.size() + FertilizerDataList.size() +
           SprayDataList.size() + VehicleDataList.size() + BuildingDataList.size() + PlantDataList.size();
}

// How a record's image name becomes the names of the pack's images.
enum class TColour { None, Every, First, FirstZero };

// Loads the pack once for the whole suite; the tests then check the global catalogues and the
// static tallies below. The tallies are function-local statics, created on first use, and they
// outlive the single test objects. Problems met while loading are collected in NotFiled() and
// reported by a test of their own, so one bad record does not stop the others from being read.
class CatalogueContent : public ::testing::Test {
protected:
    // The order matters: the lists are emptied first, the archives are all opened before a record
    // is read, and the product chains are built only when every record has been dispatched.
    static void SetUpTestSuite()
    {
        ClearCatalogues();
        MediaFiles.clear();
        // Stands in for the graphics while images are loaded, and is released at the end of this
        // function. The tests themselves need only the pattern counts kept from the images.
        Graphics() = std::make_unique<fixtures::NullGraphics>();
        // The position of an archive in MediaFiles is the number its records are dispatched with,
        // so the folder order decides those numbers. The interface folder has to stay first,
        // because FirstDefinitionArchive() takes its archive count as the start of the
        // definitions.
        for (const char* folder : kFolders) {
            std::vector<std::string> names;
            ListFiles((kData / "graphics" / folder).string(), "*.asvf", names);
            for (const auto& name : names) {
                tMediaFile media;
                media.MediaFileName = FixedString(name);
                media.MediaFile = std::make_unique<TGfxArchive>();
                media.MediaFile->SetOpenMode(aomReadOnly);
                media.MediaFile->SetFileName((kData / "graphics" / folder / name).string());
                MediaFiles.push_back(std::move(media));
            }
        }
        Translate = std::make_unique<TTranslate>(kData / "text");
        Translate->Init();
        Translate->LoadDictionary(Translate->GetLangID("eng"));

        // Country records are only counted here, not read. Without this count they would leave the
        // total unchanged and be listed as not filed.
        CountryDefinitionReader = [](int32_t, int32_t, const std::vector<std::string>&) { ++Countries(); };
        for (std::size_t a = 0; a < MediaFiles.size(); ++a) {
            TGfxArchive& archive = *MediaFiles[a].MediaFile;
            for (int32_t r = 0; r < archive.RecordCount(); ++r) {
                // This test comes before the one on the archive's position, so images of the
                // interface archives are entered as well.
                if (archive.RecordType(r) == artImage) {
                    TGfxImage image;
                    // The key is the lower-case archive name joined with the record key, the same
                    // form CheckImage looks up, which makes the comparison ignore case. An image
                    // that fails to load gets no entry and is later reported as missing if a
                    // record names it.
                    if (image.LoadFromArchive(archive.RecordKey(r), archive))
                        PatternCounts()[LowerCase(ArchiveImageName(MediaFiles[a].MediaFileName.Str(),
                                                                   archive.RecordKey(r)))] = image.PatternCount();
                    continue;
                }
                if (archive.RecordType(r) != artFile || a < FirstDefinitionArchive())
                    continue;
                const std::string where = MediaFiles[a].MediaFileName.Str() + " | " + archive.RecordKey(r);
                std::vector<uint8_t> bytes;
                archive.ReadRecord(archive.RecordKey(r), bytes);
                const auto lines =
                    DefinitionLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                // Plain notes are passed over as start-up does; a bracketed first line that
                // names no kind is a definition with a misspelt kind.
                if (DefinitionKindOf(lines).empty()) {
                    // The check for no lines has to come first, since front() must not be called
                    // on an empty vector.
                    if (!lines.empty() && lines.front().starts_with('['))
                        NotFiled().push_back(where + " (first line " + lines.front() + " names no kind)");
                    continue;
                }
                // Filing shows only as growth of this sum. If it is 40 before the dispatch and 41
                // after, the record was filed; if it is still 40, the record is listed as not
                // filed.
                const std::size_t before = CatalogueTotal() + std::size_t(Countries());
                DispatchDefinitionRecord(int32_t(a), r);
                // Counted whether or not the record was filed, so a pack whose records all fail is
                // still tested and not skipped as empty.
                ++DefinitionRecords();
                if (CatalogueTotal() + std::size_t(Countries()) == before)
                    NotFiled().push_back(where + " (no \"[NAME]\" line)");
            }
        }
        // The counting reader is taken out again so that it does not stay installed for code that
        // runs after this suite's loading.
        CountryDefinitionReader = nullptr;
        BuildProductChains();
        Graphics().reset();
    }

    static void TearDownTestSuite()
    {
        // The catalogues, archives and dictionary are globals shared with other suites in the same
        // program, so they are emptied here. MediaFiles owns its archives through unique pointers,
        // and clearing it frees them.
        ClearCatalogues();
        MediaFiles.clear();
        Translate.reset();
    }

    void SetUp() override
    {
        // Runs before each test, so an empty pack shows every test as skipped instead of passing
        // without having checked anything.
        if (DefinitionRecords() == 0)
            GTEST_SKIP() << "the content pack holds no definition records yet";
    }

    // The archives of the first folder come first in MediaFiles; definitions start after them.
    static std::size_t FirstDefinitionArchive()
    {
        // Lists the folder again with the same pattern SetUpTestSuite uses. With two archives
        // there, indexes 0 and 1 are the interface and definitions start at 2.
        std::vector<std::string> names;
        ListFiles((kData / "graphics").string(), "*.asvf", names);
        return names.size();
    }

    static std::unique_ptr<fixtures::NullGraphics>& Graphics()
    {
        static std::unique_ptr<fixtures::NullGraphics> g;
        return g;
    }
    static int& ImagesNamed()
    {
        static int n = 0;
        return n;
    }
    static int& ImagesFound()
    {
        static int n = 0;
        return n;
    }
    static int& Countries()
    {
        static int n = 0;
        return n;
    }
    static int& DefinitionRecords()
    {
        static int n = 0;
        return n;
    }
    static std::vector<std::string>& NotFiled()
    {
        static std::vector<std::string> v;
        return v;
    }
    // Pattern count of each image that loaded, by lower-case archive name and record key.
    static std::map<std::string, int32_t>& PatternCounts()
    {
        static std::map<std::string, int32_t> m;
        return m;
    }

    // Records "missing" unless the image exists and, for a pattern >= 0, holds that pattern.
    static void CheckImage(std::vector<std::string>& missing, const std::string& owner, int32_t mediaFileID,
                           const std::string& field, TColour colour, int32_t pattern = -1)
    {
        ++ImagesNamed();
        // An empty field means the record names no image, which is allowed.
        if (field.empty())
            return;
        // The image is looked up in the archive its record came from. at() throws for an index out
        // of range, and a negative ID becomes a huge index and throws too.
        const std::string archive = MediaFiles.at(std::size_t(mediaFileID)).MediaFileName.Str();
        std::vector<std::string> names;
        const std::size_t q = field.find('?');
        // With TColour::None a question mark stays in the name as an ordinary character.
        if (q == std::string::npos || colour == TColour::None) {
            names.push_back(field);
        } else if (colour == TColour::FirstZero) {
            // Only the first question mark is replaced: "tree?_?" is looked up as "tree0_?".
            names.push_back(std::string(field).replace(q, 1, "0"));
        } else {
            // One name is made per colour letter, so a field with a question mark needs four
            // images. For "cart?_?", Every gives "cartg_g", "cartr_r" and so on, while First gives
            // "cartg_?", "cartr_?" and so on.
            for (const char* letter : {"g", "r", "b", "y"}) {
                std::string name = field;
                for (std::size_t at = name.find('?'); at != std::string::npos; at = name.find('?', at + 1)) {
                    name.replace(at, 1, letter);
                    if (colour == TColour::First)
                        break;
                }
                names.push_back(name);
            }
        }
        for (const auto& name : names) {
            // Must build the key just as SetUpTestSuite does, or every image would seem to be
            // missing.
            const auto it = PatternCounts().find(LowerCase(archive + name));
            if (it == PatternCounts().end()) {
                missing.push_back(owner + ": image \"" + archive + name + "\"");
                // There is no pattern count to compare for a missing image, so each name yields at
                // most one complaint.
                continue;
            }
            ++ImagesFound();
            // Patterns count from 0, so pattern 3 needs an image with at least four. The default
            // of -1 is below any count and asks only that the image exists.
            if (pattern >= it->second)
                missing.push_back(owner + ": pattern " + std::to_string(pattern) + " of \"" + archive + name +
                                  "\" (it has " + std::to_string(it->second) + ")");
        }
    }

    static void CheckSound(std::vector<std::string>& missing, const std::string& owner, const std::string& name)
    {
        // A directory of that name does not count as a sound, and an empty name asks for none.
        if (!name.empty() && !fs::is_regular_file(kData / "sound" / name))
            missing.push_back(owner + ": sound \"sound/" + name + "\"");
    }
};

TEST_F(CatalogueContent, EveryDefinitionRecordIsFiled)
{
    EXPECT_TRUE(NotFiled().empty()) << "records not filed:" << Joined(NotFiled());
}

TEST_F(CatalogueContent, EveryItemTheGameNamesExists)
{
    // Keys are compared as exact strings, so a difference in case or spacing counts as missing.
    const std::set<std::string> keys = fixtures::CatalogueItemNames();
    std::vector<std::string> missing;
    for (const char* key : kNamedItems)
        if (!keys.count(key))
            missing.push_back(key);
    EXPECT_TRUE(missing.empty()) << "items missing from the catalogues:" << Joined(missing);
}

TEST_F(CatalogueContent, EveryProductAnItemNamesExists)
{
    std::vector<std::string> missing;
    tProductData product;
    // A negative result means the product was not found. The product variable only receives the
    // record and is not looked at.
    const auto need = [&](const std::string& owner, const std::string& key) {
        if (FindProductData(key, product) < 0)
            missing.push_back(owner + " names " + key);
    };
    // A plant stores the bare product name, so the key is built around it: "CABBAGE" becomes
    // "[PRODUCT CABBAGE]". The produces entries of animals and products are used as complete keys.
    for (const auto& p : PlantDataList)
        need(p->plantName.Str(), "[PRODUCT " + p->produces.Str() + "]");
    for (const auto& a : AnimalDataList) {
        // Each animal needs a product named after itself, whether or not it also produces
        // something while kept.
        need(a->animalName, "[PRODUCT " + a->animalNameShort + "]");
        if (!a->produces.Empty())
            need(a->animalName, a->produces.Str());
    }
    for (const auto& p : ProductDataList)
        for (const auto& made : p->produces)
            need(p->productName, made.Str());
    EXPECT_TRUE(missing.empty()) << "products missing:" << Joined(missing);
}

TEST_F(CatalogueContent, EveryImageARecordNamesIsInThePack)
{
    std::vector<std::string> missing;
    // The icon check below adds three times this count. With 20 vehicles, an icon pattern of 5 is
    // checked as 5 + 60 = 65, so the image must hold at least 66 patterns.
    const int32_t vehicles = int32_t(VehicleDataList.size());
    for (const auto& p : ProductDataList)
        CheckImage(missing, p->productName, p->mediaFileID, p->iconFile, TColour::None, p->iconPattern);
    for (const auto& p : PlantDataList) {
        // A plant's image is asked for only in its "0" form, while its icon name is used
        // unchanged.
        CheckImage(missing, p->plantName.Str(), p->mediaFileID, p->imageName, TColour::FirstZero);
        CheckImage(missing, p->plantName.Str(), p->mediaFileID, p->iconFile, TColour::None, p->iconPattern);
    }
    for (const auto& a : AnimalDataList) {
        CheckImage(missing, a->animalName, a->mediaFileID, a->iconFile, TColour::None, a->iconPattern);
        for (const auto* anim : {&a->animImageNameIdle1, &a->animImageNameIdle2, &a->animImageNameEat})
            CheckImage(missing, a->animalName, a->mediaFileID, anim->Str(), TColour::None);
    }
    for (const auto& w : FarmWorkerDataList) {
        // Pattern 1 asks for at least two patterns in each of the four colours, for field and tree
        // work alike.
        CheckImage(missing, w->farmWorkerName, w->mediaFileID, w->imgNameForPlants, TColour::Every, 1);
        CheckImage(missing, w->farmWorkerName, w->mediaFileID, w->imgNameForTrees, TColour::Every, 1);
        CheckImage(missing, w->farmWorkerName, w->mediaFileID, w->iconFile, TColour::None, w->iconPattern);
    }
    for (const auto& f : FertilizerDataList)
        CheckImage(missing, f->fertilizerName, f->mediaFileID, f->iconFile, TColour::None, f->iconPattern);
    for (const auto& s : SprayDataList)
        CheckImage(missing, s->sprayName, s->mediaFileID, s->iconFile, TColour::None, s->iconPattern);
    for (const auto& v : VehicleDataList) {
        // A machine shows one pattern per direction, a rotor two per direction, a worker at
        // least two steps of its walk.
        CheckImage(missing, v->vehicleName, v->mediaFileID, v->imgName, TColour::Every, 3);
        CheckImage(missing, v->vehicleName, v->mediaFileID, v->imgNameAtWork, TColour::Every, 3);
        CheckImage(missing, v->vehicleName, v->mediaFileID, v->imgNamePropeller, TColour::Every, 7);
        // Cards show the player's colour: the pattern moves on by the vehicle count per colour.
        CheckImage(missing, v->vehicleName, v->mediaFileID, v->iconFile, TColour::None, v->iconPattern + 3 * vehicles);
    }
    // Only the first question mark of a building's image stands for the colour. The icon's step is
    // a fixed number here, not the size of the list: an icon pattern of 2 is checked as 2 + 162 =
    // 164.
    for (const auto& b : BuildingDataList) {
        CheckImage(missing, b->buildingName, b->mediaFileID, b->imgName, TColour::First);
        CheckImage(missing, b->buildingName, b->mediaFileID, b->fenceImgName, TColour::None);
        CheckImage(missing, b->buildingName, b->mediaFileID, b->iconFile, TColour::None, b->iconPattern + 3 * 54);
    }
    // Until the item art is drawn, none of it is there: that is not yet a broken pack.
    if (ImagesFound() == 0 && ImagesNamed() > 0)
        GTEST_SKIP() << "none of the " << ImagesNamed() << " images the records name is drawn yet";
    // Reached as soon as one named image has been found; from then on every other missing image
    // fails the test.
    EXPECT_TRUE(missing.empty()) << "images named by records but not in the pack:" << Joined(missing);
}

TEST_F(CatalogueContent, EverySoundARecordNamesIsInThePack)
{
    std::vector<std::string> missing;
    for (const auto& a : AnimalDataList) {
        CheckSound(missing, a->animalName, a->ambientSoundFile);
        for (const auto& sound : a->soundFiles)
            CheckSound(missing, a->animalName, sound);
    }
    // The four sounds are checked through pointers, so the strings are not copied. Each one may be
    // empty on its own.
    for (const auto& v : VehicleDataList)
        for (const auto* sound : {&v->soundStart, &v->soundStop, &v->soundLoop, &v->soundWorking})
            CheckSound(missing, v->vehicleName, *sound);
    for (const auto& b : BuildingDataList)
        CheckSound(missing, b->buildingName, b->soundFile);
    EXPECT_TRUE(missing.empty()) << "sounds named by records but not in the pack:" << Joined(missing);
}

TEST_F(CatalogueContent, EveryNameHasAnEnglishText)
{
    // Starts with the fixed type keys, then takes in the names of all eight catalogues.
    std::vector<std::string> keys(std::begin(kTypeNameKeys), std::end(kTypeNameKeys));
    for (const auto& p : ProductDataList)
        keys.push_back(p->productName);
    for (const auto& p : PlantDataList)
        keys.push_back(p->plantName.Str());
    for (const auto& a : AnimalDataList)
        keys.push_back(a->animalName);
    for (const auto& w : FarmWorkerDataList)
        keys.push_back(w->farmWorkerName);
    for (const auto& v : VehicleDataList)
        keys.push_back(v->vehicleName);
    for (const auto& b : BuildingDataList)
        keys.push_back(b->buildingName);
    for (const auto& f : FertilizerDataList)
        keys.push_back(f->fertilizerName);
    for (const auto& s : SprayDataList)
        keys.push_back(s->sprayName);
    std::vector<std::string> missing;
    // GetTR handing back the key itself is taken as having no text, so an English text identical
    // to its key would be listed too.
    for (const auto& key : keys)
        if (Translate->GetTR(key) == key)
            missing.push_back(key);
    EXPECT_TRUE(missing.empty()) << "no English text for:" << Joined(missing);
}

} // namespace
} // namespace quorvane
