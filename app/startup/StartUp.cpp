/*
 * Builds the application's windows in two passes: first each one is constructed, then those that
 * exist are connected to each other. An exception from a constructor becomes three error messages
 * and an empty slot, so the remaining windows still get their turn. Connecting needs the main
 * window and is skipped without it.
 */
#include "startup/StartUp.h"

#include "startup/AppWindows.h"
#include "startup/Languages.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace limner::app {
namespace {

QString ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. With GCC's naming,
    // "St13runtime_error" becomes "std::runtime_error"; if demangling fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

} // namespace

bool CreateGuarded(const QString& name, const std::function<void()>& create,
                   const std::function<void(const QString&)>& error) {
    QString className, message;
    try {
        create();
        return true;
    } catch (const std::exception& e) {
        // Catching by reference keeps the dynamic type, so typeid names the derived class that was
        // thrown.
        className = ClassName(typeid(e));
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Reaches exceptions not derived from std::exception: after throw 42 the class name reads
        // "int".
        const std::type_info* t = abi::__cxa_current_exception_type();
        className = t ? ClassName(*t) : QStringLiteral("unknown");
        message = QStringLiteral("unknown error");
    }
    if (error) {
        error(QStringLiteral("Error creating ") + name);
        error(QStringLiteral("Exception class name = ") + className);
        error(QStringLiteral("Exception message = ") + message);
    }
    return false;
}

void CreateWindows(AppWindows& w, const StartUpReport& report) {
    auto progress = [&](const char* text) {
        if (report.progress)
            report.progress(QString::fromLatin1(text));
    };
    auto make = [&](const char* name, auto& slot) {
        using Window = typename std::remove_reference_t<decltype(slot)>::element_type;
        // The slot is assigned only once the constructor has finished, so a throw leaves it empty.
        // The result is ignored because later code tests the slot itself.
        CreateGuarded(QString::fromLatin1(name), [&] { slot = std::make_unique<Window>(); }, report.error);
    };

    make("Form1", w.main);
    if (w.main) {
        w.main->setWindows(&w);
        if (report.mainWindowCreated)
            report.mainWindowCreated();
    }
    make("Form12", w.credits);
    make("Form13", w.manualBrush);
    progress("10 %");
    make("Form10", w.resize);
    progress("20 %");
    make("Form11", w.retouch);
    progress("30 %");
    make("Form9", w.text);
    progress("40 %");
    make("Form8", w.donation);
    progress("50 %");
    make("Form2", w.batch);
    progress("60 %");
    make("Form3", w.about);
    progress("70 %");
    make("Form4", w.drawingParameters);
    progress("80 %");
    make("Form5", w.frame);
    progress("90 %");
    make("Form6", w.printPreview);
    progress("100 %");
    make("Form7", w.fullScreen);
    if (report.repaint)
        report.repaint();
    // The repository (language tables, brush and pencil pictures) and the one-timer holder
    // (Form15) are plain data here, loaded where they are used: no windows to create.
    make("Form14", w.script);
    make("Palette", w.palette);
    make("StyleOverview", w.styleOverview);
    if (!w.main)
        return;
    // Runs after every make call, so an attach that looks at other slots finds them filled or
    // finally empty.
    auto attach = [&w](auto& window) {
        if (window)
            window->attach(w);
    };
    attach(w.drawingParameters);
    attach(w.text);
    attach(w.frame);
    attach(w.retouch);
    attach(w.resize);
    attach(w.script);
    attach(w.batch);
    attach(w.manualBrush);
    attach(w.printPreview);
    attach(w.about);
    attach(w.credits);
    attach(w.donation);
    attach(w.styleOverview);
    // The menu commands and the hook installed here capture w by reference, so w must outlive
    // their last call.
    AttachLanguages(w);
}

} // namespace limner::app
