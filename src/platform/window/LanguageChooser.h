#pragma once

#include "platform/window/InputCodes.h"
#include "platform/window/PixelCanvas.h"
#include "platform/window/PngImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::platform {

// What the language window shows: the language names in list order, the entry selected
// when it opens (-1 for none), an optional picture stretched over the background and the
// caption of its button.
struct TLanguageWindowSetup {
    std::vector<std::string> Names;
    int32_t Selected = 0;
    std::filesystem::path Background;
    std::string ButtonCaption = "OK";
};

// The language window's behaviour and look, apart from any real window: a drop-down list
// of names and a button that closes the window with the selected entry. The host feeds it
// mouse and key input in window coordinates and shows what Paint draws.
class TLanguageChooser {
public:
    static constexpr int32_t Width = 280;
    static constexpr int32_t Height = 172;
    static constexpr TPixelRect ComboRect{24, 48, 233, 25};
    static constexpr TPixelRect ButtonRect{92, 112, 93, 29};
    static constexpr int32_t RowHeight = 20;
    static constexpr int32_t TextScale = 1;

    explicit TLanguageChooser(TLanguageWindowSetup setup);

    void MouseDown(TMouseButton button, int32_t x, int32_t y);
    void MouseUp(TMouseButton button, int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void Wheel(int32_t delta);
    void KeyDown(TVirtualKey key);

    bool Done() const { return done_; }
    // The chosen entry once Done (-1 when the list was empty).
    int32_t Result() const { return selected_; }
    int32_t Selected() const { return selected_; }
    bool ListOpen() const { return listOpen_; }
    // The open list's rectangle: below the field, as many rows as fit above the window's bottom.
    TPixelRect ListRect() const;
    int32_t VisibleRows() const;

    void Paint(TRgbaImage& image) const;

private:
    int32_t ItemCount() const { return static_cast<int32_t>(setup_.Names.size()); }
    int32_t RowAt(int32_t x, int32_t y) const;
    void Select(int32_t index);
    void OpenList();
    void ScrollTo(int32_t index);
    void PaintBackground(TPixelCanvas& canvas) const;
    void PaintCombo(TPixelCanvas& canvas) const;
    void PaintButton(TPixelCanvas& canvas) const;
    void PaintList(TPixelCanvas& canvas) const;

    TLanguageWindowSetup setup_;
    std::optional<TRgbaImage> background_;
    int32_t selected_ = -1;
    int32_t topRow_ = 0;
    int32_t hoverRow_ = -1;
    bool listOpen_ = false;
    bool buttonDown_ = false;
    bool buttonHot_ = false;
    bool done_ = false;
};

} // namespace quorvane::platform
