#include "screens/UGUIpFarmersCenterItem.h"

#include "screens/UGUIMouseEvents.h"

namespace quorvane {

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
    container->Clear();
}

} // namespace quorvane
