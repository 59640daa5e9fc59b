#pragma once
// Binds the widgets of a settings window to the store by object name: a widget
// named "CheckEscape" inside the window of form "frmSettings" shows and edits
// the field "frmSettings.CheckEscape", by the field's kind. Store to widget runs
// with the widget's signals blocked; widget to store only from what the user
// does, so filling a widget never writes back. A widget may name another field
// through its dynamic property "field" ("form.control").

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QAction;
class QWidget;

namespace velto {

class SettingsStore;
class StoreListModel;

class FormBinder : public QObject {
    Q_OBJECT
public:
    FormBinder(SettingsStore& store, QString form, QWidget* root);

    // Walks the root's widgets and actions once and binds each that names a field.
    void bind();
    // Value fields that steer a widget's state: "1" enables or shows it.
    void bindEnabled(QWidget* widget, const QString& control);
    void bindVisible(QWidget* widget, const QString& control);

    // Fields of the form (Value fields aside) that no widget shows.
    QStringList unboundFields() const;
    // Named value-carrying widgets (check boxes, edits, combos, lists, plain labels,
    // group boxes, percent bars) whose name is no field.
    QStringList unknownWidgets() const { return m_unknown; }

    QString form() const { return m_form; }
    // The first widget bound to a control of this form, or null.
    QWidget* widget(const QString& control) const;
    // Every widget that shows a field's value, by full field name.
    QMultiHash<QString, QWidget*> valueWidgets() const;

Q_SIGNALS:
    // The user changed a bound widget and the store has taken the value
    // (control: the field's control name, without the form).
    void edited(const QString& control);

private:
    enum class Target { Value, Enabled, Visible, Caption };
    struct Binding {
        QPointer<QObject> object;
        Target target = Target::Value;
        StoreListModel* model = nullptr;
    };

    void onChanged(const QString& field);
    void onItemsChanged(const QString& field);
    void add(QObject* object, const QString& field, Target target = Target::Value);
    void connectUser(QObject* object, const QString& field);
    void show(const Binding& b, const QString& field);
    void showItems(QObject* object, const QString& field);
    void syncSelection(const Binding& b, const QString& field);
    void userEdited(const QString& field);
    QString fieldOf(const QObject* object) const;

    SettingsStore& m_store;
    QString m_form;
    QString m_prefix; // form + "."
    QWidget* m_root;
    QMultiHash<QString, Binding> m_bindings; // by full field name
    QSet<QString> m_shown;                   // fields some widget stands for
    QSet<QString> m_foreign;                 // other forms' fields bound here
    QStringList m_unknown;
    QString m_writing; // the field a user edit is writing, not echoed back
    bool m_syncing = false;
};

} // namespace velto
