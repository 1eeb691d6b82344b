#pragma once

// A GUI root on the null device with a fixed-width font (every letter 6 x 10 pixels), an image
// list, a render target for the frames and a timer queue on a manual clock.

#include "core/GfxArchives.h"
#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "core/rtl/Streams.h"
#include "gui/UGUI.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/window/WindowTimer.h"
#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane::fixtures {

inline constexpr int32_t TestLetterWidth = 6;
inline constexpr int32_t TestLineHeight = 10;

class GuiScene {
public:
    GuiScene()
    {
        AddImage("font", 8, 8, 8, 8, 64);
        Fonts.SetImages(&Images);
        Fonts.SetCanvas(Graphics.canvas.get());
        const fixtures::TempFolder folder("gui-font");
        const auto path = folder.path / "font.xml";
        {
            std::ofstream xml(path);
            xml << "<font width=\"6\" height=\"" << TestLineHeight << "\">";
            for (int code = 33; code < 127; ++code)
                xml << "<item ascii=\"" << code << "\" top=\"1\" x=\"0\" y=\"0\" width=\"" << TestLetterWidth
                    << "\" height=\"8\"/>";
            xml << "</font>";
        }
        // Plain description files are named relative to the program's folder.
        const auto link = std::filesystem::relative(path, ProgramFolder());
        EXPECT_EQ(Fonts.Insert(link.string(), "font"), 0);
        Fonts.Items(0)->SetKerning(0.0f);
        Fonts.Items(0)->SetWhitespace(float(TestLetterWidth));
        Targets.Add(1, 800, 600);
        Root = std::make_unique<TGUI>(&Fonts, 0, Graphics.canvas.get(), Queue);
        GUIRoot = Root.get();
        Root->ScreenWidth = 800;
        Root->ScreenHeight = 600;
    }
    ~GuiScene() { Root.reset(); }

    TGfxImage* AddImage(const std::string& Name, uint16_t PatternWidth, uint16_t PatternHeight, uint16_t VisibleWidth,
                        uint16_t VisibleHeight, int32_t PatternCount = 8)
    {
        return AddPatternImage(Images, Name, PatternWidth, PatternHeight, VisibleWidth, VisibleHeight, PatternCount);
    }

    platform::TNullDevice& Device() { return Graphics.Null(); }
    platform::TGfxRenderTargetTexture* Target() { return Targets.GetTexture(0); }

    // Draws one frame of the root and gives the quads it drew.
    const std::vector<platform::TGfxQuadRecord>& Frame()
    {
        Device().ClearQuads();
        Root->Render(Graphics.device.get(), Target());
        return Device().Quads();
    }

    void Advance(double Milliseconds)
    {
        Now += Milliseconds;
        Queue.Dispatch();
    }

    void Click(int32_t X, int32_t Y)
    {
        Root->MouseButtonLeftPressed = true;
        Root->MouseDown(X, Y, platform::mbLeft, 0);
        Root->MouseUp(X, Y, platform::mbLeft, 0);
    }

    NullGraphics Graphics;
    platform::TGfxRenderTargets Targets{Graphics.device.get()};
    TGfxImages Images;
    TGfxFonts Fonts;
    double Now = 0;
    platform::TTimerQueue Queue{[this] { return Now; }};
    std::unique_ptr<TGUI> Root;
};

// Records which elements' handlers ran, in order.
struct HandlerLog {
    std::vector<std::string> Calls;

    TMouseClickEvent Click(std::string Name)
    {
        return [this, Name](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { Calls.push_back(Name); };
    }
};

} // namespace quorvane::fixtures
