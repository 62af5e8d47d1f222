#include "scrolltaxform.h"

#include <QColor>
#include <QPalette>

ScrollTaxForm::ScrollTaxForm(const QString& bkColor, QWidget* parent, QWidget* content)
    : QScrollArea(parent), m_content(content) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    if (content)
        setWidget(content);
    setBKColor(bkColor);
}

void ScrollTaxForm::setBKColor(const QString& color) {
    const QColor c(color);
    if (!c.isValid())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    setAutoFillBackground(true);
    if (m_content) {
        QPalette cp = m_content->palette();
        cp.setColor(QPalette::Window, c);
        m_content->setPalette(cp);
        m_content->setAutoFillBackground(true);
    }
}
