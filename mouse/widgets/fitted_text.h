#pragma once

// Captions that fit their control: the owner's font where the text fits, else the largest
// smaller size at which it fits (on one line, or wrapped at its word breaks where the box is tall
// enough), else the smallest size tried with the text elided, whose whole text the control then
// shows as its tooltip. GUI thread only.

#include <QFont>
#include <QSize>
#include <QString>

class QEvent;
class QWidget;

struct FittedText {
    QFont font;           // the font to paint in
    QString text;         // the text to paint (elided when `elided`)
    int flags = 0;        // Qt::TextWordWrap when the text is wrapped, else 0
    bool elided = false;  // the whole text does not show
};

// How `text` in `font` fits a box of `box`: its own font and text when its widest line is no
// wider than the box; the smallest size tried is two thirds of the font's pixel size. An empty
// box or text gives the font and text as they are.
FittedText fitText(const QString& text, const QFont& font, const QSize& box);

// One control's fitted text, kept until its text, font or box changes: the control's paints and
// tooltips fit it once per change.
class FittedTextMemo {
public:
    // fitText(text, font, box), from the kept result when all three are those of the last call.
    const FittedText& fit(const QString& text, const QFont& font, const QSize& box);

private:
    bool valid_ = false;
    QString text_;
    QFont font_;
    QSize box_;
    FittedText fitted_;
};

// For a tooltip event on a control whose own tooltip is empty: shows `wholeText` when `fitted`
// is elided and returns true (the event is handled); false for every other event or case.
bool showWholeTextTip(QWidget* control, QEvent* event, const FittedText& fitted,
                      const QString& wholeText);
