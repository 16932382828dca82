#include "main/Application.h"

#include <QApplication>
#include <QLabel>

namespace limner::app {

int RunApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Limnerhaven");
    label.show();
    return app.exec();
}

} // namespace limner::app
