#include "settingsstyle.h"

#include "percentbar.h"
#include "settings/settingsstore.h"
#include "shell/ui/buttonlooks.h"
#include "text/color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>

#include "rowtable.h"
#include "settings/rowcolumns.h"
#include <QRadioButton>

namespace velto {

namespace {

// Check marks and option dots that stand out on the near-black background.
class IndicatorStyle final : public QProxyStyle {
public:
    // Fusion is named outright so that the parts not drawn here look alike on each platform. The
    // proxy owns the style it is given.
    IndicatorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorItemViewItemCheck)
            element = PE_IndicatorCheckBox;
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, p, widget);
            return;
        }
        const bool enabled = option->state & State_Enabled;
        const bool hover = enabled && (option->state & State_MouseOver);
        const QColor edge = !enabled ? QColor(0x55, 0x55, 0x55)
                            : hover  ? QColor(0xD0, 0xD0, 0xD0)
                                     : QColor(0x9A, 0x9A, 0x9A);
        const QColor mark = enabled ? QColor(0x5F, 0xD0, 0x8A) : QColor(0x70, 0x70, 0x70);
        const QRectF r = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(edge, 1.2));
        p->setBrush(QColor(0x26, 0x26, 0x26));
        if (element == PE_IndicatorRadioButton) {
            p->drawEllipse(r);
            if (option->state & State_On) {
                p->setPen(Qt::NoPen);
                p->setBrush(mark);
                p->drawEllipse(r.adjusted(r.width() * 0.27, r.height() * 0.27, -r.width() * 0.27,
                                          -r.height() * 0.27));
            }
        } else {
            p->drawRoundedRect(r, 2, 2);
            p->setPen(QPen(mark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (option->state & State_On) {
                const QPointF points[] = {
                    {r.left() + r.width() * 0.2, r.center().y()},
                    {r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.22},
                    {r.right() - r.width() * 0.18, r.top() + r.height() * 0.22}};
                p->drawPolyline(points, 3);
            } else if (option->state & State_NoChange) {
                p->drawLine(QPointF(r.left() + 3, r.center().y()),
                            QPointF(r.right() - 3, r.center().y()));
            }
        }
        p->restore();
    }
};

// One instance serves all the indicator widgets and stays for the run. QWidget::setStyle does not
// take ownership, so a widget's end leaves the style intact for the others.
QStyle* indicatorStyle()
{
    static IndicatorStyle* style = new IndicatorStyle;
    return style;
}

} // namespace

void applySettingsLook(QWidget* window)
{
    QPalette pal = window->palette();
    const QColor text(0xE6, 0xE6, 0xE6);
    pal.setColor(QPalette::Window, vbColor(kWindowColour));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, QColor(0x26, 0x26, 0x26));
    pal.setColor(QPalette::AlternateBase, QColor(0x2C, 0x2C, 0x2C));
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    pal.setColor(QPalette::ButtonText, text);
    // Red sits in the low byte, so 0x00000080 is a dark red: 128 red, no green, no blue.
    pal.setColor(QPalette::Highlight, vbColor(kMenuCurrentColour));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, vbColor(kMenuColour));
    pal.setColor(QPalette::ToolTipText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    pal.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
    pal.setColor(QPalette::Midlight, QColor(0x3A, 0x3A, 0x3A));
    pal.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    pal.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    pal.setColor(QPalette::Shadow, Qt::black);
    // Must come after the colours above: setColor without a group writes the active, inactive and
    // disabled groups alike, and would put the light text back on disabled controls.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x70, 0x70, 0x70));
    window->setPalette(pal);
    // Lets a widget that is not a top-level window paint the Window colour as well.
    window->setAutoFillBackground(true);
}

QWidget* widgetRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : widgets)
        l->addWidget(child);
    if (stretch)
        l->addStretch();
    return w;
}

QWidget* fieldLines(QWidget* parent, const SettingsStore& store, const QString& form,
                    const QList<FieldDef>& fields)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    const FieldWidgets f(store, form, w);
    QHBoxLayout* line = nullptr;
    const auto newLine = [&] {
        line = new QHBoxLayout;
        line->setSpacing(6);
        v->addLayout(line);
    };
    const auto finish = [&] {
        if (line)
            line->addStretch();
    };
    for (const FieldDef& d : fields) {
        const bool joins = line && d.caption.isEmpty() &&
                           (d.kind == FieldKind::Text || d.kind == FieldKind::Combo);
        // A unit or remark ("mins", "%", "(Cloak CPU ...)") follows its box; a
        // caption of its own ("Movement type", "... at minute:") opens a line.
        const bool trailing = line && d.kind == FieldKind::Label &&
                              !d.control.startsWith(u"frame") &&
                              (d.initial.size() <= 6 || d.initial.startsWith(u'('));
        if (!joins && !trailing) {
            finish();
            newLine();
        }
        switch (d.kind) {
        case FieldKind::Check:
            line->addWidget(f.check(d.control));
            break;
        case FieldKind::Option:
            line->addWidget(f.option(d.control));
            break;
        case FieldKind::Text:
            if (!d.caption.isEmpty())
                line->addWidget(f.caption(d.control));
            line->addWidget(f.text(d.control, d.initial.size() > 5 ? 140 : 60));
            break;
        case FieldKind::Combo:
            if (!d.caption.isEmpty())
                line->addWidget(f.caption(d.control));
            line->addWidget(f.combo(d.control));
            break;
        case FieldKind::Label: {
            QLabel* label = f.label(d.control);
            if (d.control.startsWith(u"frame")) {
                QFont bold = label->font();
                bold.setBold(true);
                label->setFont(bold);
            }
            line->addWidget(label);
            break;
        }
        case FieldKind::List: {
            auto* box = new QVBoxLayout;
            box->addWidget(f.caption(d.control));
            QAbstractItemView* list = f.list(d.control, true);
            list->setMinimumHeight(150);
            box->addWidget(list);
            line->addLayout(box, 1);
            break;
        }
        default:
            break;
        }
    }
    finish();
    v->addStretch();
    return w;
}

QCheckBox* FieldWidgets::check(const QString& control) const
{
    auto* w = new QCheckBox(m_owner);
    w->setObjectName(control);
    w->setStyle(indicatorStyle());
    return w;
}

QRadioButton* FieldWidgets::option(const QString& control) const
{
    auto* w = new QRadioButton(m_owner);
    w->setObjectName(control);
    w->setStyle(indicatorStyle());
    return w;
}

QLineEdit* FieldWidgets::text(const QString& control, int width) const
{
    auto* w = new QLineEdit(m_owner);
    w->setObjectName(control);
    // This is an upper limit, so a layout may still make the field narrower; a width of 0 or less
    // sets no limit.
    if (width > 0)
        w->setMaximumWidth(width);
    return w;
}

QComboBox* FieldWidgets::combo(const QString& control, bool editable) const
{
    auto* w = new QComboBox(m_owner);
    w->setObjectName(control);
    w->setEditable(editable);
    w->setMaxVisibleItems(20);
    // Wide enough for its longest item, so no choice is cut off; a name the user
    // typed (a profile of 200 letters) may not stretch the window off the screen.
    w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Keeps a usable width while the combo has no items or just short ones.
    w->setMinimumContentsLength(6);
    w->setMaximumWidth(600);
    return w;
}

QAbstractItemView* FieldWidgets::list(const QString& control, bool multi) const
{
    const auto mode =
        multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    if (rowFormatOf(QString(m_form + u'.' + control)) != RowFormat::None) {
        auto* table = new RowTable(m_owner);
        table->setObjectName(control);
        table->setSelectionMode(mode);
        return table;
    }
    auto* w = new QListView(m_owner);
    w->setObjectName(control);
    w->setSelectionMode(mode);
    w->setUniformItemSizes(true);
    w->setStyle(indicatorStyle());
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return w;
}

PercentBar* FieldWidgets::percent(const QString& control, int twipsWidth) const
{
    auto* w = new PercentBar(twipsWidth, m_owner);
    w->setObjectName(control);
    return w;
}

QLabel* FieldWidgets::label(const QString& control) const
{
    auto* w = new QLabel(m_owner);
    w->setObjectName(control);
    return w;
}

QLabel* FieldWidgets::caption(const QString& control) const
{
    const FieldDef* def = m_store.def(m_form + u'.' + control);
    auto* label = new QLabel(def ? def->caption : QString(), m_owner);
    // The binder makes it the buddy of its field's control: a screen reader
    // names the control by it.
    label->setProperty("captionOf", control);
    return label;
}

QGroupBox* FieldWidgets::group(const QString& control) const
{
    auto* w = new QGroupBox(m_owner);
    w->setObjectName(control);
    return w;
}

LabelButton* FieldWidgets::labelButton(const QString& control) const
{
    auto* w = new LabelButton(QString(), m_owner);
    w->setObjectName(control);
    w->setAlignment(Qt::AlignCenter);
    w->setFrameShape(QFrame::Box);
    w->setMinimumHeight(24);
    // Starts in the colour of a tab that is not current; markCurrentTab switches it.
    setLabelColours(w, {vbColor(kMenuColour), Qt::white});
    return w;
}

// Colours just the label it is given, so on a change of tab the caller has to call it for the old
// one too.
void markCurrentTab(QLabel* tab, bool current)
{
    setLabelColours(tab, {vbColor(current ? kMenuCurrentColour : kMenuColour), Qt::white});
}

void bordersWhileHeld(ImageButton* b, int held, int up)
{
    b->setBorder(up);
    QObject::connect(b, &ImageButton::pressed, b,
                     [b, held](Qt::MouseButton) { b->setBorder(held); });
    QObject::connect(b, &ImageButton::released, b, [b, up](Qt::MouseButton) { b->setBorder(up); });
}

ImageButton* FieldWidgets::imageButton(const QString& name, const QString& picture,
                                       const QString& toolTip) const
{
    auto* w = new ImageButton(picture, QString(), m_owner);
    w->setObjectName(name);
    w->setBorder(0);
    w->setToolTip(toolTip);
    // The fixed size keeps rows even, whatever the size of the picture.
    w->setFixedSize(24, 24);
    return w;
}

} // namespace velto
