// Message boxes on QMessageBox.
#include "keyboard/platform/window/message_box.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <memory>

namespace {

// Set on a box that the program ended: it answers 0.
constexpr char kEndedProperty[] = "klavionEnded";

int AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

QMessageBox* MakeBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                     UINT type) {
    QWidget* parent = nullptr;
    if (QWidget* w = WidgetOf(owner)) {
        if (w->window()->isVisible())
            parent = w->window();
    }
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(ToQString(caption));
    box->setText(ToQString(text));
    QList<QMessageBox::StandardButton> buttons;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {QMessageBox::Ok, QMessageBox::Cancel};
            break;
        case MB_YESNOCANCEL:
            buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            break;
        case MB_YESNO:
            buttons = {QMessageBox::Yes, QMessageBox::No};
            break;
        default:
            buttons = {QMessageBox::Ok};
            break;
    }
    QMessageBox::StandardButtons set;
    for (auto b : buttons)
        set |= b;
    box->setStandardButtons(set);
    const int defIndex = (type & MB_DEFMASK) == MB_DEFBUTTON3   ? 2
                         : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1
                                                                : 0;
    if (defIndex < buttons.size())
        box->setDefaultButton(buttons[defIndex]);
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            box->setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box->setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box->setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box->setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    if (type & MB_TOPMOST)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box;
}

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(HWND owner, const std::u16string& text, const std::u16string& caption,
             UINT type) override {
        if (!qApp)
            return DefaultMessageBoxAnswer(type);
        if (OnGuiThread()) {
            // The owner's window may be destroyed inside the box's loop, and the box with it.
            QPointer<QMessageBox> box(MakeBox(owner, text, caption, type));
            const int r = box->exec();
            if (!box)
                return 0;
            const bool ended = box->property(kEndedProperty).toBool();
            delete box;
            return ended ? 0 : AnswerOf(r);
        }
        // From another thread: the box opens on the GUI thread without a nested loop there,
        // and this thread waits for the answer (0 when the box goes with its owner).
        auto done = std::make_shared<PendingCall>();
        PostToGuiThread([done, owner, text, caption, type] {
            QMessageBox* box = MakeBox(owner, text, caption, type);
            QObject::connect(box, &QMessageBox::finished, box, [done, box](int r) {
                done->Finish(box->property(kEndedProperty).toBool() ? 0 : AnswerOf(r));
                box->deleteLater();
            });
            QObject::connect(box, &QObject::destroyed, [done] { done->Cancel(); });
            box->open();
        });
        return static_cast<int>(done->Wait());
    }
    void ShowNotice(HWND owner, const std::u16string& text,
                    const std::u16string& caption) override {
        if (!qApp)
            return;
        QMessageBox* box = MakeBox(owner, text, caption, 0);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
    void Beep(UINT) override {
        PostToGuiThread([] { QApplication::beep(); });
    }
};

QtMessageBoxService g_qtService;
std::atomic<MessageBoxService*> g_messageBoxService{nullptr};

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
    const int index = (type & MB_DEFMASK) == MB_DEFBUTTON3   ? 2
                      : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1
                                                             : 0;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return index == 0 ? IDOK : IDCANCEL;
        case MB_YESNOCANCEL:
            return index == 0 ? IDYES : index == 1 ? IDNO : IDCANCEL;
        case MB_YESNO:
            return index == 0 ? IDYES : IDNO;
        default:
            return IDOK;
    }
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
    MessageBoxService* old = g_messageBoxService.exchange(service);
    return old ? old : &g_qtService;
}

MessageBoxService* GetMessageBoxService() {
    MessageBoxService* s = g_messageBoxService.load();
    return s ? s : &g_qtService;
}

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    return GetMessageBoxService()->Show(owner, text ? text : u"", caption ? caption : u"", type);
}

BOOL MessageBeep(UINT type) {
    GetMessageBoxService()->Beep(type);
    return TRUE;
}

void EndOpenBoxesAndDialogs() {
    if (!qApp)
        return;
    for (int i = 0; i < 100; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        if (qobject_cast<QMessageBox*>(dialog)) {
            dialog->setProperty(kEndedProperty, true);
            dialog->done(0);
        } else {
            dialog->reject();
        }
    }
}
