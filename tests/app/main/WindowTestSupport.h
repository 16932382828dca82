#pragma once

// Helpers for driving the main window offscreen: dialogs that answer from a script, event-loop
// spins, synthetic mouse events and picture files in a temporary folder.

#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"
#include "main/MainWindow.h"
#include "main/ViewController.h"
#include "platform/QtPictures.h"
#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace limner::app::testing {

// Dialogs answered from queues; what they were asked is recorded.
struct ScriptedDialogs : UserDialogs {
    std::deque<QString> openAnswers;                    // empty queue: cancelled
    std::deque<std::optional<SaveChoice>> saveAnswers;  // empty queue: cancelled
    std::deque<bool> questionAnswers;                   // empty queue: OK
    QStringList openFolders, proposedNames, questions, errors, messages;

    QString openPicture(QWidget*, const QString& folder, const QString&) override {
        openFolders << folder;
        if (openAnswers.empty())
            return {};
        QString a = openAnswers.front();
        openAnswers.pop_front();
        return a;
    }
    std::optional<SaveChoice> savePicture(QWidget*, const QString&, const QString& fileName, const QStringList&,
                                          const QString&) override {
        proposedNames << fileName;
        if (saveAnswers.empty())
            return std::nullopt;
        auto a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    bool askOkCancel(QWidget*, const QString&, const QString& text, QMessageBox::Icon) override {
        questions << text;
        if (questionAnswers.empty())
            return true;
        const bool a = questionAnswers.front();
        questionAnswers.pop_front();
        return a;
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    void showMessage(QWidget*, const QString& text) override { messages << text; }

    std::deque<QColor> colourAnswers; // empty queue: cancelled
    std::deque<QFont> fontAnswers;    // empty queue: cancelled
    QList<QColor> colourStarts;
    QList<QFont> fontStarts;
    std::optional<QColor> chooseColour(QWidget*, const QColor& initial) override {
        colourStarts << initial;
        if (colourAnswers.empty())
            return std::nullopt;
        const QColor a = colourAnswers.front();
        colourAnswers.pop_front();
        return a;
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont& initial) override {
        fontStarts << initial;
        if (fontAnswers.empty())
            return std::nullopt;
        const QFont a = fontAnswers.front();
        fontAnswers.pop_front();
        return a;
    }

    std::function<bool(QPrinter&)> printerSetupAnswer;  // unset: cancelled
    int printerSetups = 0;
    bool printerSetup(QWidget*, QPrinter& printer) override {
        ++printerSetups;
        return printerSetupAnswer && printerSetupAnswer(printer);
    }

    std::deque<QString> fileAnswers;                    // open and save file dialogs; empty: cancelled
    std::deque<QStringList> filesAnswers;               // several files; empty: cancelled
    std::deque<QString> folderAnswers;                  // empty queue: cancelled
    std::deque<std::optional<QString>> textAnswers;     // input boxes; empty queue: cancelled
    QStringList prompts;                                // what the input boxes asked
    QString openFile(QWidget*, const QString&, const QString&) override { return next(fileAnswers, QString()); }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return next(fileAnswers, QString());
    }
    QStringList openFiles(QWidget*, const QString&, const QString&) override {
        return next(filesAnswers, QStringList());
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return next(folderAnswers, QString()); }
    std::optional<QString> askText(QWidget*, const QString&, const QString& prompt, const QString& text) override {
        prompts << prompt + text;
        return next(textAnswers, std::optional<QString>());
    }

private:
    template <class T>
    static T next(std::deque<T>& answers, T cancelled) {
        if (answers.empty())
            return cancelled;
        T a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Ends the test program with a failure when its scope lasts longer than `seconds`: a call that
// blocks (a FIFO opened for reading, a file in /proc) would otherwise hang the whole run.
class Watchdog {
public:
    explicit Watchdog(int seconds) : thread_([this, seconds] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
            std::fprintf(stderr, "blocked for more than %d s\n", seconds);
            std::_Exit(1);
        }
    }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Lets the event loop run (and go idle) for a moment.
inline void Spin(int ms = 30) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Spins until the condition holds or the time is up; returns the condition.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline void Mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    Qt::MouseButtons buttons = button;
    if (type == QEvent::MouseButtonRelease)
        buttons = Qt::NoButton;
    else if (type == QEvent::MouseMove)
        buttons = Qt::LeftButton;
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), which, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A picture whose every pixel differs from its neighbours.
inline Bitmap Pattern(int w, int h, int seed = 0) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, MakeColour((x * 7 + seed) % 256, (y * 13 + seed * 3) % 256, (x * y + seed) % 256));
    return b;
}

inline void WriteJpeg(const std::string& path, const Bitmap& b, int dpi = 0) {
    std::vector<std::uint8_t> bytes = EncodeJpeg(b, 95);
    if (dpi > 0)
        PatchJpegDpi(bytes, dpi);
    WriteFileAtomic(path, bytes);
}

inline void WritePng(const std::string& path, const Bitmap& b) { WriteFileAtomic(path, EncodePng(b, PngAlpha::None)); }

// A shown main window whose dialogs answer from a script.
struct ScriptedWindow {
    MainWindow window;
    ScriptedDialogs* dialogs;
    ScriptedWindow() {
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        window.setDialogs(std::move(d));
        window.hooks().firstShow = [] {}; // not the test program's own arguments
        window.show();
        Spin();
    }
    void trigger(const char* name) { window.action(QString::fromLatin1(name))->trigger(); }
    int zoom() { return window.view().zoom(); }
};

} // namespace limner::app::testing
