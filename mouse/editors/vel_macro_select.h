#pragma once

// The macro picker: a small modal dialog on the message box's picture that offers the names of
// the macro list, the run mode and the loop count of a macro button, and closes with Yes or No.
// It writes nothing; the caller reads the choice after Yes. GUI thread only.

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>

class QLineEdit;
class QMenu;
class QToolButton;
class VelAction;
class VelLabel;
class VelPushButton;

class VelMacroSelect : public QDialog {
    Q_OBJECT
public:
    // The run modes, in the order of their buttons.
    static constexpr int kRunModes = 3;

    // Made without a parent window and with its own flags: `parent` and `flags` are not used.
    VelMacroSelect(QString title, QString caption, QString macroName, int loopCount, int runMode,
                   QWidget* parent, Qt::WindowFlags flags);
    ~VelMacroSelect() override;

    // All run-mode buttons unselected, then that one selected (none for an index outside 0..2).
    void checkRunMode(int index);
    // The first selected run mode; 0 when none is.
    int RunMode() const;
    // The loop field as a decimal number; 0 when it holds none.
    int LoopTimes() const;
    QString MacroName() const { return m_strMacroName; }

    // The children, for the tests.
    VelLabel* m_pCaptionLabel = nullptr;
    VelLabel* m_pInfoLabel = nullptr;
    QToolButton* m_pYesButton = nullptr;
    QToolButton* m_pNoButton = nullptr;
    VelPushButton* m_pMacroButton = nullptr;
    QMenu* m_pMacroMenu = nullptr;
    // By macro-list slot; null for a free slot.
    std::array<VelAction*, 50> m_pMacroActions{};
    std::array<VelPushButton*, kRunModes> m_pRunModeButtons{};
    std::array<VelLabel*, kRunModes> m_pRunModeLabels{};
    QLineEdit* m_pLoopEdit = nullptr;

public slots:
    void OnMacroActionTriggered();
    void OnRunModeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildUi(const QString& caption, const QString& macroName, int loopCount, int runMode);
    void layoutButtons();

    QString m_strMacroName;
    QPixmap m_Background;
};
