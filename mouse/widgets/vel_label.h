#pragma once

// The program's label: paints its own text, on one line per text line, in the configured font
// with the pen of its palette (WindowText); QLabel's own text and picture are never shown.
// GUI thread only.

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

    // The text and its alignment; owners assign them and call update().
    QString m_strText;
    int m_iAlignment = Qt::AlignLeft | Qt::AlignVCenter;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bSizeReduction = false;
    int m_iSizeReduction = 0;
    bool m_bDarkBackground = false;
};
