#pragma once

#include <QScrollArea>
#include <QString>

// The scrolling container of one tab of the return view: holds a page (or a help browser) and
// paints the background colour of the preferences.
class ScrollTaxForm : public QScrollArea {
    Q_OBJECT
public:
    ScrollTaxForm(const QString& bkColor, QWidget* parent, QWidget* content);
    QWidget* getCtntWgt() const { return m_content; }
    // A colour name or "#rrggbb"; an invalid one leaves the colour as it is.
    void setBKColor(const QString& color);

private:
    QWidget* m_content;
};
