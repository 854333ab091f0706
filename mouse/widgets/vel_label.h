#pragma once

// The program's label: paints its own text, on one line per text line, in the configured font
// with the pen of its palette (WindowText); QLabel's own text and picture are never shown.
// GUI thread only.

#include "mouse/widgets/fitted_text.h"

#include <QFont>
#include <QLabel>
#include <QString>

class VelLabel : public QLabel {
public:
    explicit VelLabel(QWidget* parent);
    VelLabel(const QString& text, QWidget* parent);

    // Fills rgb(30, 30, 30) behind the text from now on.
    void setDarkBackground();
    // Paints `pixels` below the configured size from now on.
    void setFontSizeReduction(int pixels);
    // The text becomes the number in decimal.
    void setNumber(int number);

    // The font the text is painted in now.
    QFont paintFont() const;
    // The text as it is painted now: in paintFont() where it fits the label, else fitted
    // (fitText); an elided text is the label's tooltip while it has none of its own.
    FittedText fittedText() const;

    // The text and its alignment; owners assign them and call update().
    QString m_strText;
    int m_iAlignment = Qt::AlignLeft | Qt::AlignVCenter;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool m_bSizeReduction = false;
    int m_iSizeReduction = 0;
    bool m_bDarkBackground = false;
    mutable FittedTextMemo m_FittedText;
};
