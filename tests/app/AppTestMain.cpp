// The app tests need one QApplication for the whole run; it must exist before any widget.
#include "widgets/Theme.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    limner::app::ApplySkin(limner::app::Skin::Charcoal); // as the application starts
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
