/*
 * Builds one item card of the farmers centre and fills it with the details of a catalogue entry.
 * The constructor creates the elements at positions counted from the card's own corner. For a new
 * entry ClearItemProperties has to run first; after it each AddProperty call takes the next free
 * line, with FpropertyLineIdx as the shared counter. Plants get a table of growth needs and
 * factories a list of the products they can process, both created anew in windows of their own
 * that the clearing empties. The action buttons carry their tConfirmType in ID, which tells the
 * farmers centre what was clicked.
 */
#include "screens/UGUIpFarmersCenterItem.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UBuildings.h"
#include "core/UPlant.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIMouseEvents.h"
#include "simulation/UGameProcedures.h"

#include <algorithm>
#include <vector>

namespace quorvane {

namespace {

constexpr std::uint8_t kTextSkin = 8;
// Used for an unlock cost the player's stars do not cover and for the "!" marks in the plant
// table.
constexpr std::uint8_t kWarningSkin = 3;
// Together with the column width this is the spacing of the property lines, which stand in two
// columns.
constexpr std::int32_t kLineHeight = 34;
constexpr std::int32_t kColumnWidth = 175;

// The number in front of the text's first blank; 0 when there is none.
std::int32_t LeadingNumber(const std::string& text)
{
    std::int32_t value = 0;
    // Without a blank, find returns npos and substr yields the whole text, so "25 stars" and "25"
    // both give 25. Text that is not a number gives 0.
    return TryStrToInt(text.substr(0, text.find(' ')), value) ? value : 0;
}

// Compares names exactly, one after the other, and returns the first match or null. The product
// stays owned by ProductDataList, so the pointer must not be deleted or kept beyond the entry.
const tProductData* FindProduct(const std::string& name)
{
    for (const auto& product : ProductDataList) {
        if (product->productName == name)
            return product.get();
    }
    return nullptr;
}

} // namespace

// Lets an image through only if it really has the pattern: of 16 patterns, 15 passes while 16 and
// -1 give null. Callers therefore have to cope with null, also when the image itself was missing.
TGfxImage* ImageHolding(TGfxImage* image, std::int64_t pattern)
{
    return image && pattern >= 0 && pattern < image->PatternCount() ? image : nullptr;
}

std::string ItemPropertyHintKey(tItemPropertyType itemPropertyType)
{
    // Indexed by the property type, so the order must follow the enum: type 4 gives "[PROPERTY
    // SPEED]". A new type needs an entry here, an empty string if it has no hint, because a
    // missing one would be a null pointer that the test below reads through.
    static constexpr const char* kWords[kItemPropertyTypeCount] = {"",
                                                                   "COST",
                                                                   "UNLOCK COST",
                                                                   "TYPE",
                                                                   "SPEED",
                                                                   "MAINTENANCE COST",
                                                                   "VEHICLE SLOT REQUIRED",
                                                                   "EFFICIENCY PLOUGH",
                                                                   "EFFICIENCY FERTILIZE",
                                                                   "EFFICIENCY SOW",
                                                                   "EFFICIENCY SPRAY",
                                                                   "EFFICIENCY HARVEST",
                                                                   "ANIMAL GROW UP",
                                                                   "ANIMAL LIFETIME",
                                                                   "ANIMAL ROOM REQUIREMENT",
                                                                   "ANIMAL MARKETABLE",
                                                                   "ANIMAL WILL PRODUCE",
                                                                   "ADDS NUTRITION",
                                                                   "PROTECTION LEVEL",
                                                                   "SOIL QUALITY DEMAND",
                                                                   "HIBERNATE FOR DAYS",
                                                                   "STARTS TO GROW IN SEASON",
                                                                   "PLANT MATURES IN",
                                                                   "PLANT GAIN",
                                                                   "GROWS",
                                                                   "CAN WORK WITH",
                                                                   "FEEDSTOCK DEMAND",
                                                                   "",
                                                                   "CAN PRODUCE",
                                                                   "ADDS CAPACITY",
                                                                   "PROCESSING TIME"};
    // The range is tested first, as the second test already indexes the table.
    if (itemPropertyType >= kItemPropertyTypeCount || kWords[itemPropertyType][0] == '\0')
        return {};
    return std::string("[PROPERTY ") + kWords[itemPropertyType] + "]";
}

// The card's own window has neither frame nor background; what is seen as the card is the panel
// image that CreateGUI puts into it.
TGUIpFarmersCenterItem::TGUIpFarmersCenterItem(float posX, float posY)
    : TGUIeWindow({.x = posX, .y = posY, .frameless = true, .noBackground = true})
{
    FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    SetZ(kFarmersCenterItemZ);
    FpropertyLineIdx = 0;
    CreateGUI();
}

void TGUIpFarmersCenterItem::CreateGUI()
{
    // Emptying the container first keeps a repeated call from stacking a second set of elements;
    // the member pointers below are then all set to the new ones.
    container->Clear();
    const float left = X();
    const float top = Y();
    auto* panel =
        container->AddNew<TGUIeImage>({.x = left, .y = top, .image = GuiImage("gui_panel_FarmersCenterItemHolder")});
    // The card takes its size from the panel picture, so another picture changes the card's size
    // but not the fixed offsets used below.
    SetWidth(panel->Width());
    SetHeight(panel->Height());

    productName = container->AddNew<TGUIeLabel>({.x = left + 16, .y = top + 4, .skin = kTextSkin});
    productImage = container->AddNew<TGUIeImage>(
        {.x = left + 16, .y = top + 30, .fixWidth = kItemPictureSize, .fixHeight = kItemPictureSize});
    productPreferred = container->AddNew<TGUIeImage>(
        {.x = left + 19, .y = top + 135, .image = GuiImage("icon_preferredItem_20x20"), .pattern = 2});

    TGfxImage* icons = GuiImage("icon_gui_FarmersMarket_ItemProperties_26x26");
    for (std::size_t i = 0; i < kLines; ++i) {
        const float column = static_cast<float>(kColumnWidth * static_cast<std::int32_t>(i % 2));
        const float row = static_cast<float>(kLineHeight * static_cast<std::int32_t>(i / 2));
        productPropertiesImage[i] =
            container->AddNew<TGUIeImage>({.x = left + 164 + column, .y = top + 30 + row, .image = icons});
        // The second image and the label share this place beside the icon; AddProperty shows one
        // or the other, depending on the property.
        productPropertiesImage2[i] = container->AddNew<TGUIeImage>({.x = left + 196 + column, .y = top + 35 + row});
        productPropertiesLabel[i] = container->AddNew<TGUIeFragmentedLabel>(
            {.x = left + 196 + column, .y = top + 32 + row, .width = 138, .height = 60, .skin = kTextSkin});
        // A line stays hidden until AddProperty fills it, so an entry with few properties leaves
        // no empty icons.
        productPropertiesImage[i]->SetObjectVisible(false);
        productPropertiesImage2[i]->SetObjectVisible(false);
        productPropertiesLabel[i]->SetObjectVisible(false);
    }
    productDescription = container->AddNew<TGUIeFragmentedLabel>(
        {.x = left + 160, .y = top + 134, .width = 350, .height = 60, .skin = kTextSkin});

    // Both windows start at the card's corner, and their contents are placed with the same card
    // coordinates. Keeping the contents apart lets them be cleared without touching the fixed
    // elements.
    plantSpecWindow = container->AddNew<TGUIeWindow>({.x = left, .y = top, .frameless = true, .noBackground = true});
    buildingSpecWindow = container->AddNew<TGUIeWindow>({.x = left, .y = top, .frameless = true, .noBackground = true});
    CreateButtons(left, top);
}

void TGUIpFarmersCenterItem::CreateButtons(float left, float top)
{
    TGfxImage* unlockImage = GuiImage("button_gui_FarmersCenterItemUnlock_80x80");
    TGfxImage* actionImage = GuiImage("button_gui_FarmersCenterForItems_48x48");
    const struct {
        // Points to the card's member that receives the created button, so one loop can both build
        // the buttons and store them.
        TGUIeButton** button;
        TGfxImage* image;
        std::int32_t pattern;
        float x, y;
        const char* hint;
        tConfirmType id;
    } buttons[] = {
        {&button_Unlock, unlockImage, 0, 40, 56, "[GUI FARMERS CENTER BUTTON UNLOCK]", ctUnlock},
        {&button_Buy, actionImage, 4, 21, 171, "[GUI FARMERS CENTER BUTTON BUY]", ctBuy},
        {&button_Rent, actionImage, 8, 90, 171, "[GUI FARMERS CENTER BUTTON RENT]", ctRent},
        {&button_Use, actionImage, 0, 21, 222, "[GUI FARMERS CENTER BUTTON USE]", ctUse},
        {&button_Sell, actionImage, 12, 90, 222, "[GUI FARMERS CENTER BUTTON SELL]", ctSell},
    };
    for (const auto& b : buttons) {
        TGUIeButton* button = container->AddNew<TGUIeButton>({.x = left + b.x,
                                                              .y = top + b.y,
                                                              .image = b.image,
                                                              .patternNormal = b.pattern,
                                                              .hint = TranslatedName(b.hint)});
        // ItemButtonClickEvent casts this ID back to tConfirmType, so it must stay the action and
        // not be reused for other data.
        button->ID = b.id;
        button->ClickSound = 1;
        button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        *b.button = button;
    }
}

// Has to run before the card is filled with another entry. Without it new properties would be
// appended behind the old ones and the plant or factory contents would pile up. The name, the
// description and the picture are left alone, apart from the picture's hint.
void TGUIpFarmersCenterItem::ClearItemProperties()
{
    FpropertyLineIdx = 0;
    productImage->HintText.clear();
    for (std::size_t i = 0; i < kLines; ++i) {
        productPropertiesImage[i]->SetPattern(ipNone);
        productPropertiesImage[i]->SetObjectVisible(false);
        productPropertiesImage2[i]->SetObjectVisible(false);
        productPropertiesLabel[i]->setText("");
        productPropertiesLabel[i]->SetObjectVisible(false);
    }
    // The contents are removed, not hidden, because the spec methods create them afresh for each
    // entry.
    plantSpecWindow->container->Clear();
    buildingSpecWindow->container->Clear();
}

void TGUIpFarmersCenterItem::AddProperty(tItemPropertyType itemPropertyType, const std::string& text)
{
    // Once the lines are used up, further properties are dropped silently, so the important ones
    // should be added first.
    if (FpropertyLineIdx >= static_cast<std::int32_t>(kLines))
        return;
    const auto line = static_cast<std::size_t>(FpropertyLineIdx);
    TGUIeImage* icon = productPropertiesImage[line];
    // The property type is also the pattern number in the icon sheet, so the sheet must follow the
    // order of the enum.
    icon->SetPattern(itemPropertyType);
    icon->SetObjectVisible(true);
    const std::string key = ItemPropertyHintKey(itemPropertyType);
    icon->HintText = key.empty() ? std::string() : TranslatedName(key);

    // Soil quality comes as a number in the text but is drawn as stars; the label of this line
    // stays hidden.
    if (itemPropertyType == ipSoilQualityDemand) {
        std::int32_t value = 1;
        // Text that is not a number counts as 1. The value is set again because the failed
        // conversion may have changed it.
        if (!TryStrToInt(text, value))
            value = 1;
        TGUIeImage* stars = productPropertiesImage2[line];
        TGfxImage* image = GuiImage("icon_soilQualityStars_70x14");
        stars->SetImage(image);
        if (image) {
            // The image element was created without a picture, so both its pattern size and its
            // drawn size have to be taken from the star sheet.
            stars->SetPatternWidth(image->PatternSize().x);
            stars->SetPatternHeight(image->PatternSize().y);
            stars->fixWidth = image->PatternSize().x;
            stars->fixHeight = image->PatternSize().y;
        }
        stars->SetPattern(GetSoilQualityClass(value));
        stars->SetObjectVisible(true);
    } else {
        TGUIeFragmentedLabel* label = productPropertiesLabel[line];
        // Only an unlock cost is compared with the player's stars. With 20 stars "25 stars"
        // appears in the warning skin, while a cost of exactly 20 does not.
        const bool tooFew = itemPropertyType == ipUnlockCost && GameState.stars < LeadingNumber(text);
        label->skinNum = tooFew ? kWarningSkin : kTextSkin;
        // The card's labels are reused, so the shift left by an earlier text is undone first. The
        // new one depends on the line count, which is known only after setText.
        label->SetOffsetY(0);
        label->setText(text);
        // A text of two lines sits higher, beside the middle of its icon.
        label->SetOffsetY(label->printedLines >= 2 ? -8 : 0);
        label->SetObjectVisible(true);
    }
    ++FpropertyLineIdx;
}

// The icons are 50 apart and in the order of the values in AddSpecPropertyForPlant. Each 26 wide
// icon has its middle 13 to the right of its x, so the first one at 200 stands over the values
// centred at 213. Moving or reordering a column means changing both methods.
void TGUIpFarmersCenterItem::AddSpecHeaderForPlant(float left, float y)
{
    TGfxImage* weather = GuiImage("icon_gui_Weather_26x26");
    const std::string unit = " (" + GetUnitName(GameSettings.temperatureUnit, true) + ")";
    const struct {
        std::int32_t pattern;
        float x;
        const char* hint;
        bool temperature;
    } heads[] = {
        {0, 200, "[GUI FARMERS CENTER GROWING PHASE LASTS FOR DAYS]", false},
        {5, 250, "[GUI FARMERS CENTER SUNSHINE REQ]", false},
        {2, 300, "[GUI FARMERS CENTER MIN TEMP]", true},
        {3, 350, "[GUI FARMERS CENTER OPTIMAL TEMP]", true},
        {4, 400, "[GUI FARMERS CENTER MAX TEMP]", true},
        {1, 450, "[GUI FARMERS CENTER RAIN REQ]", false},
    };
    for (const auto& head : heads)
        plantSpecWindow->container->AddNew<TGUIeImage>(
            {.x = left + head.x,
             .y = y,
             .image = weather,
             .pattern = head.pattern,
             .hint = TranslatedName(head.hint) + (head.temperature ? unit : "")});
}

// Adds to the table without clearing it, so ClearItemProperties must have run since the last
// plant. The header row stands at 143 below the card's top and the four rows follow at 171, 199,
// 227 and 255.
void TGUIpFarmersCenterItem::AddSpecPropertyForPlant(const tPlantData& plantItem)
{
    TGUIObjectList& table = *plantSpecWindow->container;
    const float left = X();
    const float top = Y();
    constexpr float kHeaderY = 143;
    constexpr float kRowHeight = 28;
    AddSpecHeaderForPlant(left, top + kHeaderY);
    TGfxImage* weather = GuiImage("icon_gui_Weather_26x26");
    // The plant data is in Celsius; the player sees the unit chosen in the settings, the same one
    // the header hints name.
    auto temperature = [](std::int32_t celsius) {
        return std::to_string(ConvertTemperatureRounded(celsius, 1, GameSettings.temperatureUnit));
    };
    // Row r shows growth state r + 3, so the rows cover states 4 to 7. The day counts in growPhase
    // are indexed by that state, but the climate arrays by r itself, from 1 to 4.
    for (int r = 1; r <= 4; ++r) {
        const float y = top + kHeaderY + kRowHeight * static_cast<float>(r);
        table.AddNew<TGUIeImage>({.x = left + 162,
                                  .y = y,
                                  .image = weather,
                                  .hint = TranslatedName("[GROWN STATE " + std::to_string(r + 3) + "]")});
        // The order must match the header icons and, from the second value on, the order of the
        // warning flags.
        const std::string values[] = {
            std::to_string(plantItem.growPhase[r + 3]),
            FloatToStr(static_cast<double>(plantItem.sunshineRequiredPerDay[r])),
            temperature(plantItem.minTemp[r]),
            temperature(plantItem.minTempOptimal[r]) + "-" + temperature(plantItem.maxTempOptimal[r]),
            temperature(plantItem.maxTemp[r]),
            FloatToStr(static_cast<double>(plantItem.waterRequiredPerDay[r])),
        };
        for (std::size_t c = 0; c < std::size(values); ++c) {
            auto* label = table.AddNew<TGUIeLabel>(
                {.x = left + 213 + 50 * static_cast<float>(c), .y = y + 4, .skin = kTextSkin, .text = values[c]});
            // With centred text the label's x is the middle of the column, and the placing of the
            // warning mark below relies on that.
            label->SetTextAlign(aCenter);
            // The days have no warning; the five values after them have one flag each.
            if (c == 0)
                continue;
            // The flags lie row by row, five to a row. The minimum temperature (c = 2) of the
            // second row (r = 2) has flag 5 + 1 = 6, and the last one is 15 + 4 = 19.
            const std::size_t flag = static_cast<std::size_t>(r - 1) * 5 + (c - 1);
            if (plantItem.properties.warningForValue[flag] == 0)
                continue;
            auto* mark = table.AddNew<TGUIeLabel>({.x = 0, .y = y + 4, .skin = kWarningSkin, .text = "!"});
            // The mark is created at 0 and moved now, because its width is needed for its place. A
            // label centred at 313 and 30 wide starts at 298; a mark 6 wide then goes to 294 and
            // reaches 2 into the label's box.
            mark->SetX(label->X() - static_cast<float>(label->Width()) / 2 - static_cast<float>(mark->Width()) + 2);
        }
    }
}

// Works backwards from the results: a product is listed if at least one of the things it produces
// has the factory type of this building. The window must have been cleared before.
void TGUIpFarmersCenterItem::AddSpecPropertyForFactory(const tBuildingData& buildingDataItem)
{
    TGUIObjectList& inputs = *buildingSpecWindow->container;
    const float left = X();
    const float top = Y();
    inputs.AddNew<TGUIeLabel>({.x = left + 170,
                               .y = top + 182,
                               .skin = kTextSkin,
                               .text = TranslatedName("[CAN PROCESS THE FOLLOWING ITEMS]")});
    std::vector<const tProductData*> shown;
    const bool factory = !buildingDataItem.factoryType.Empty();
    for (const auto& product : ProductDataList) {
        for (const FixedString& made : product->produces) {
            // For a building without a factory type the lookup is skipped and nothing matches. A
            // produced name that is not in the product list is passed over as well.
            const tProductData* result = factory ? FindProduct(made.Str()) : nullptr;
            if (!result || result->factoryType.Empty() ||
                result->factoryType.Str() != buildingDataItem.factoryType.Str())
                continue;
            // A product with several matching results is listed once.
            if (std::find(shown.begin(), shown.end(), product.get()) != shown.end())
                continue;
            const auto n = static_cast<std::int32_t>(shown.size());
            // If the icon file lacks the pattern, icon is null and pattern 0 is used; the element
            // is still added, so the hint and the place in the grid remain.
            TGfxImage* icon =
                ImageHolding(GuiImage(ArchiveName(product->mediaFileID) + product->iconFile), product->iconPattern);
            // Eight icons to a row, 40 apart in both directions: the tenth product (n = 9) goes to
            // left + 210 and top + 248.
            inputs.AddNew<TGUIeImage>({.x = left + 170 + 40 * static_cast<float>(n % 8),
                                       .y = top + 208 + 40 * static_cast<float>(n / 8),
                                       .image = icon,
                                       .pattern = icon ? product->iconPattern : 0,
                                       .hint = TranslatedName(product->productName)});
            shown.push_back(product.get());
        }
    }
    // The heading has been added by now, so hiding the whole window keeps it from standing over an
    // empty list. The same call shows the window again for the next building that has products.
    buildingSpecWindow->SetObjectVisible(!shown.empty());
}

} // namespace quorvane
