// The input-swallowing dimmer.
#include "shell/MouseIntercept.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "shell/clsMain.h"

std::shared_ptr<MouseIntercept> MouseIntercept::create(const std::shared_ptr<pb::DisplayObjectContainer>& parent,
                                                       double alpha) {
    auto m = std::make_shared<MouseIntercept>();
    // One opaque black pixel stretched over the art area: as a filled object it is the target
    // of every press over the area that nothing above it takes.
    m->addChild(pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000)));
    m->setX(clsMain::APP_X);
    m->setY(clsMain::APP_Y);
    m->setWidth(clsMain::APP_WIDTH);
    m->setHeight(clsMain::APP_HEIGHT);
    double dimmer = 0.2;
    if (clsMain::Main && clsMain::Main->gc) dimmer = clsMain::Main->gc->pages_Games_EndOfLevel_DimmerAlpha;
    m->setAlpha(alpha >= 0 ? alpha : dimmer);
    m->setVisible(true);
    if (parent) parent->addChild(m);
    return m;
}
