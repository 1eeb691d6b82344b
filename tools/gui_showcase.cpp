// Draws one window with every kind of GUI element over a plain background, through OpenGL
// without a display, and writes the frame as a PNG, to look at how the toolkit renders.
//   gui_showcase FILE.png
// Reads the content pack from DATA/ beside the program.

#include "core/GfxArchives.h"
#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeChart.h"
#include "gui/UGUIeCheckBox.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeProgressbar.h"
#include "gui/UGUIeScrollBar.h"
#include "gui/UGUIeSpinEdit.h"
#include "gui/UGUIeWindow.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/gfx/GfxScreenshot.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace quorvane;
using namespace quorvane::platform;

namespace {

// Renders a fixed arrangement of GUI elements offscreen and saves the result as a PNG. main sets
// up an EGL surface, the device and the canvas, then loads the images and the font, since the GUI
// root is built on them. BuildShowcase fills the root with elements whose states are set from
// code, because no input arrives here. The root is drawn into a render target, which is copied to
// the surface, and the pixels are read back after the last frame. A failed step along the way
// prints its reason and ends with status 1; wrong arguments end with status 2.
constexpr TPoint2i ScreenSize{1280, 800};

// The open mode is set before the file name. The result is true only when the archive is ready and
// gave at least one image, so an archive without images counts as missing too.
bool AddArchive(TGfxImages& Images, TGfxArchive& Archive, const std::string& Name)
{
    Archive.SetOpenMode(aomReadOnly);
    Archive.SetFileName(ProgramFolder() + "DATA/graphics/" + Name);
    return Archive.Ready() && AddArchiveImages(Images, Archive, Name) > 0;
}

// The window with one element of every kind.
void BuildShowcase(TGUI& Root, TGfxImages& Images)
{
    auto* window = Root.AddNew<TGUIeWindow>({.x = 40,
                                             .y = 40,
                                             .width = 600,
                                             .height = 600,
                                             .skin = 2,
                                             .header = "Element showcase",
                                             .headerVisible = true});
    window->SetZ(20000);
    // Elements added through this list belong to the window; the message box and the hint are
    // added to Root itself, beside the window.
    TGUIObjectList& items = *window->container;

    items.AddNew<TGUIeLabel>({.x = 60, .y = 75, .skin = 2, .text = "A label in the text colours of skin 2"});
    auto* highlighted = items.AddNew<TGUIeLabel>({.x = 60, .y = 95, .skin = 2, .text = "A highlighted label"});
    highlighted->highlight = true;
    auto* right = items.AddNew<TGUIeLabel>({.x = 570, .y = 95, .skin = 11, .text = "right-aligned, skin 11"});
    right->SetTextAlign(aRight);
    items.AddNew<TGUIeFragmentedLabel>({.x = 60,
                                        .y = 120,
                                        .width = 260,
                                        .height = 80,
                                        .skin = 2,
                                        .text = "A fragmented label wraps a long text into lines within its width. "
                                                "<br> A break token starts a new line."});

    items.AddNew<TGUIeImage>({.x = 360, .y = 120, .image = Images.Image("gui_64x64"), .pattern = 1});
    items.AddNew<TGUIeAnimatedImage>(
        {.x = 440, .y = 140, .image = Images.Image("icon_gui_Alerts_26x26"), .animCount = 8, .animSpeed = 0.05f});
    auto* flashing =
        items.AddNew<TGUIeImage>({.x = 490, .y = 140, .image = Images.Image("icon_gui_Alerts_26x26"), .pattern = 8});
    flashing->SetFlash(true);

    auto* play = items.AddNew<TGUIeButton>({.x = 60, .y = 215, .image = Images.Image("main_btn_242x37")});
    play->SetButtonText("Normal button");
    auto* hovered = items.AddNew<TGUIeButton>({.x = 320, .y = 215, .image = Images.Image("main_btn_242x37")});
    hovered->SetButtonText("Hovered button");
    // The hover picture is switched on by hand, as no mouse event reaches the button in this
    // program.
    hovered->ImageChangeHoover();
    auto* yes =
        items.AddNew<TGUIeButton>({.x = 60, .y = 265, .image = Images.Image("gui_buttons_48x32"), .sticky = true});
    // Put down from code to show the pressed state without a click.
    yes->SetDown(true);
    items.AddNew<TGUIeButton>({.x = 120, .y = 265, .image = Images.Image("gui_buttons_48x32"), .patternNormal = 4});
    // The same image and pattern as the button before it, so that the disabled look can be
    // compared with the enabled one.
    items.AddNew<TGUIeButton>(
        {.x = 180, .y = 265, .image = Images.Image("gui_buttons_48x32"), .patternNormal = 4, .enabled = false});
    auto* framed = items.AddNew<TGUIeButton>({.x = 240, .y = 265, .image = Images.Image("button_close_16x16")});
    framed->skinNum = 2;
    items.AddNew<TGUIeCheckBox>({.x = 280, .y = 270, .image = Images.Image("button_min_max_16x16"), .checked = true});
    items.AddNew<TGUIeCheckBox>({.x = 305, .y = 270, .image = Images.Image("button_min_max_16x16")});

    // One image serves the arrows of all three spin edits.
    TGfxImage* arrows = Images.Image("button_min_max_16x16");
    auto* number =
        items.AddNew<TGUIeSpinEdit>({.x = 60, .y = 315, .skin = 2, .buttonImage = arrows, .secondPattern = 4});
    number->SetValue(42);
    auto* time = items.AddNew<TGUIeSpinEdit>({.x = 180,
                                              .y = 315,
                                              .skin = 5,
                                              .buttonImage = arrows,
                                              .secondPattern = 4,
                                              .style = TGUIeSpinEdit::StyleTime,
                                              .width = 90});
    // The time is given in minutes since midnight: 13 * 60 + 25 = 805 stands for 13:25.
    time->SetValue(13 * 60 + 25);
    auto* list = items.AddNew<TGUIeSpinEdit>({.x = 320,
                                              .y = 315,
                                              .skin = 12,
                                              .buttonImage = arrows,
                                              .secondPattern = 4,
                                              .style = TGUIeSpinEdit::StyleList,
                                              .width = 100});
    // The entries go in before the value is set, since the value refers to them.
    list->ValueList() = {"Spring", "Summer", "Autumn", "Winter"};
    list->SetValue(1);

    const tImageHolder track{Images.Image("scrollbar_bg_vertical_26x200"), 0, 0, 0};
    const tImageHolder up{Images.Image("scrollbar_buttons_26x26"), 0, 0, 0};
    // Both buttons come from the same image; the up button uses 0 and the down button 4 in the
    // second field.
    const tImageHolder down{Images.Image("scrollbar_buttons_26x26"), 4, 0, 0};
    const tImageHolder knob{Images.Image("scrollbar_pos_26x10"), 0, 0, 0};
    auto* scroll = items.AddNew<TGUIeScrollBar>({.x = 590,
                                                 .y = 75,
                                                 .width = 26,
                                                 .height = 240,
                                                 .background = track,
                                                 .up = up,
                                                 .down = down,
                                                 .positioner = knob,
                                                 .offsetFromButtons = 4,
                                                 .backgroundHandlesPosition = true});
    // The visible count and the maximum are set first, then a position that lies within them: 6 of
    // 20, with 5 items showing.
    scroll->SetShowedItemsCount(5);
    scroll->SetMaxValue(20);
    scroll->SetPosition(6);

    items.AddNew<TGUIeProgressbar>(
        {.x = 60, .y = 375, .skin = 7, .width = 200, .height = 14, .currentValue = 37, .suffix = " %"});
    // 420 of 500 fills 84 % of the bar. The limits are shown here, while the bar before it shows a
    // suffix instead.
    items.AddNew<TGUIeProgressbar>({.x = 300,
                                    .y = 375,
                                    .skin = 16,
                                    .width = 160,
                                    .height = 14,
                                    .maxValue = 500,
                                    .currentValue = 420,
                                    .showMinMax = true});
    // The values run from 120 to 610 with rises and falls between them, so the chart has to scale
    // to uneven data.
    items.AddNew<TGUIeChart>(
        {.x = 60,
         .y = 415,
         .width = 510,
         .height = 200,
         .skin = 7,
         .data = std::vector<int32_t>{120, 340, 260, 410, 380, 520, 470, 300, 150, 220, 390, 610}});

    // Moved aside, and its blocker (which dims everything below a modal box) hidden, so that
    // the showcase shows its own colours.
    auto* box =
        Root.AddNew<TGUIeMessageBox>({.skin = 4,
                                      .iconPattern = 1,
                                      .iconImage = Images.Image("gui_64x64"),
                                      .buttonImage = Images.Image("gui_buttons_48x32"),
                                      .patternButtonDown = 4,
                                      .header = "Question",
                                      .text = "Do you want to leave the farm for today? Everything is saved first.",
                                      .backgroundImageIdx = 1,
                                      .button1hint = "Yes",
                                      .button2hint = "No"});
    // The showcase window ends at x = 40 + 600 = 640, so 700 leaves a gap of 60 pixels between it
    // and the box.
    box->SetX(700);
    box->SetY(420);
    box->clickBlock->SetObjectVisible(false);

    // The balloon the hint timer shows for the mouse resting on the hovered button.
    hovered->HintText = "A hint balloon follows the mouse <br> over two lines";
    // The point lies 10 pixels right of and below the top-left corner of the hovered button.
    // Moving that button means moving this point too, or the balloon loses its text.
    Root.MouseX = 330;
    Root.MouseY = 225;
    TGUIObject* source = nullptr;
    // MouseHint returns the text and also reports through source the object it belongs to;
    // SetHintSource needs that object afterwards.
    const std::string hint = Root.MouseHint(Root.MouseX, Root.MouseY, source);
    // The balloon is placed off the pointer, at (350, 247) for the mouse at (330, 225). GUIHint is
    // a global pointer, while the element itself is added to Root.
    GUIHint = Root.AddNew<TGUIeHint>({.x = Root.MouseX + 20.0f, .y = Root.MouseY + 22.0f, .skin = 4, .text = hint});
    Root.SetHintSource(source);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_showcase FILE.png\n");
        return 2;
    }
    std::string error;
    // A null surface means failure, and error then holds the reason. The surface is declared
    // before the device that draws on it, so it is destroyed after the device.
    std::unique_ptr<TEglSurface> surface = TEglSurface::Create(ScreenSize, &error);
    if (!surface) {
        std::fprintf(stderr, "no OpenGL without a display: %s\n", error.c_str());
        return 1;
    }
    // The provider comes first, because the device and the canvas are created through the factory
    // and the cast to TGLDevice below is valid only for OpenGL.
    Factory().UseProvider(TGfxProviderKind::OpenGL);
    std::unique_ptr<TGfxDevice> device = Factory().CreateDevice();
    device->AddSwapChain(surface.get(), ScreenSize);
    // Capturing is switched on before the first frame, so that the picture can still be read once
    // rendering is over.
    static_cast<TGLDevice&>(*device).SetCaptureFrames(true);
    if (!device->Connect()) {
        std::fprintf(stderr, "the device did not start\n");
        return 1;
    }
    std::unique_ptr<TGfxCanvas> canvas = Factory().CreateCanvas();
    TGfxRenderTargets targets(device.get());
    // The target has the size of the surface, so the GUI is copied to it pixel for pixel.
    targets.Add(1, ScreenSize.x, ScreenSize.y);

    TGfxImages images;
    TGfxArchive menu, mission, fontArchive;
    fontArchive.SetOpenMode(aomReadOnly);
    fontArchive.SetFileName(ProgramFolder() + "DATA/graphics/Fonts.asvf");
    // The checks run from left to right and stop at the first failure. The two GUI archives
    // contribute their images together, while the font archive gives just the one image that the
    // font refers to by name below.
    if (!AddArchive(images, menu, "MainMenu.asvf") || !AddArchive(images, mission, "MissionGUI.asvf") ||
        images.AddFromArchive("tahoma9b.image", fontArchive, false) < 0) {
        std::fprintf(stderr, "the content pack is missing beside the program\n");
        return 1;
    }
    TGfxFonts fonts;
    // The fonts get the image list and the canvas before Insert, which names an image from that
    // list. A negative result means the font was not loaded.
    fonts.SetImages(&images);
    fonts.SetCanvas(canvas.get());
    const int32_t font = fonts.Insert("DATA/graphics/Fonts.asvf | tahoma9b.xml", "tahoma9b.image");
    if (font < 0) {
        std::fprintf(stderr, "the font did not load\n");
        return 1;
    }
    fonts.Items(font)->SetKerning(0.0f);

    {
        // The root works with the fonts and the canvas by pointer, so it lives in a block of its
        // own and is gone before either of them.
        TGUI root(&fonts, font, canvas.get());
        GUIRoot = &root;
        root.ScreenWidth = ScreenSize.x;
        root.ScreenHeight = ScreenSize.y;
        // Set before BuildShowcase creates the hint balloon.
        root.SetHintBackgroundImage(&images, "hint_0");
        BuildShowcase(root, images);
        // These calls follow BuildShowcase, because their number depends on what the root then
        // holds: with 3 objects Short runs 4 times.
        for (int32_t i = 0; i < root.Count() + 1; ++i)
            root.Short();
        // The pixels are read after the loop, so the PNG shows the last of the 12 frames and
        // moving elements appear in the state they have reached by then.
        for (int32_t frame = 0; frame < 12; ++frame) {
            device->Render(0xFF4F8A3A, [&] {
                root.Render(device.get(), targets.GetTexture(0));
                // The whole target is mapped, corners in the order top-left, top-right,
                // bottom-right, bottom-left, onto a quad as large as the screen. White leaves the
                // colours as they are.
                canvas->UseTexture(targets.GetTexture(0), {TPoint2{0, 0}, TPoint2{1, 0}, TPoint2{1, 1}, TPoint2{0, 1}});
                canvas->TexMap(QuadBounds(0, 0, float(ScreenSize.x), float(ScreenSize.y)), Colors4(0xFFFFFFFF));
                // Sends out the composing quad while the frame is still being drawn.
                canvas->Flush();
            });
        }
    }
    std::vector<uint32_t> pixels;
    TPoint2i size;
    // The PNG is written only when the pixels could be read; either failure gives the same message
    // and status 1.
    if (!device->ReadPixels(nullptr, pixels, size) || !SavePngScreenshot(argv[1], pixels, size)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
