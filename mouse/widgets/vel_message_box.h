#pragma once

// The program's only message box: a frameless, skinned, modal dialog with a warning picture, a
// heading, the message and one or two buttons. In wait-for-device mode it closes by itself (as
// accepted) once its parent reports that a supported mouse is open. GUI thread only.

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QTimer;
class QToolButton;
class VelLabel;

// exec() gives 1 for Yes, 0 for No in a question; 1 for Ok in a notice. Any other value is a
// notice.
enum VelMessageBoxKind : int { kMessageBoxQuestion = 1, kMessageBoxNotice = 2 };

// The window a wait-for-device box polls: the main window, whose flag turns true once it has
// opened a mouse that arrived while none was connected.
class DeviceConnectionSource {
public:
    virtual bool isDeviceConnected() const = 0;

protected:
    ~DeviceConnectionSource() = default;
};

class VelMessageBox : public QDialog {
    Q_OBJECT
public:
    // text1 is the heading, text2 the message. With waitForDevice the parent must be a
    // DeviceConnectionSource (else the box never closes by itself).
    VelMessageBox(VelMessageBoxKind kind, const QString& title, const QString& text1,
                  const QString& text2, QWidget* parent, bool waitForDevice,
                  Qt::WindowFlags flags = Qt::FramelessWindowHint);

public slots:
    // The wait-for-device poll, every 100 ms: accepts once the parent's mouse is open.
    void GetPlugInSignal();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_Background;
    int m_iKind = kMessageBoxNotice;
    QLabel* m_pIconLabel = nullptr;
    VelLabel* m_pInfoLabel1 = nullptr;
    VelLabel* m_pInfoLabel2 = nullptr;
    QToolButton* m_pYesButton = nullptr;
    QToolButton* m_pNoButton = nullptr;
    QTimer* m_pPlugInTimer = nullptr;
};
