#pragma once
// The shortcut bar of the Control Center's "Tooling" tab: the groups
// "Wizards" (the built-in "Download KVB" first) and "Tools", filled at
// creation from the plug-in lists of the registry. A click on an item posts
// the plug-in's ProgID to the main window (WM_RUN_WIZARD / WM_OPEN_TOOL).
#include <QHash>
#include <QIcon>
#include <QToolBox>

#include <functional>

class QListWidget;
class QListWidgetItem;

// The plug-in lists, under HKEY_USERS.
inline const QString WizardListKey = QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Wizzards");
inline const QString ToolListKey = QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools");
inline constexpr int AddInCtrlId = 61446;

class CAddInCtrl : public QToolBox {
    Q_OBJECT
public:
    explicit CAddInCtrl(QWidget* parent = nullptr);

    // Builds both groups and runs the discovery (done by the constructor).
    void AddWizardItem(const QIcon& large, const QIcon& small, const QString& progId, const QString& label);
    void AddToolItem(const QIcon& large, const QIcon& small, const QString& progId, const QString& label);
    void LoadWizardPlugins();
    void LoadToolPlugins();

    // A click on an item of a group, by its label.
    void OnWizardItemClicked(const QString& label);
    void OnToolItemClicked(const QString& label);

    QListWidget* WizardGroup() const { return m_wizards; }
    QListWidget* ToolGroup() const { return m_tools; }
    QStringList WizardLabels() const;
    QStringList ToolLabels() const;
    QString WizardProgId(const QString& label) const { return m_wizardMap.value(label); }
    QString ToolProgId(const QString& label) const { return m_toolMap.value(label); }

private:
    void addGroupItem(QListWidget* group, QHash<QString, QString>& map, const QIcon& large, const QIcon& small,
        const QString& progId, const QString& label);
    void loadPlugins(const QString& listKey, const QString& missingText, const QString& caption,
        const std::function<void(const QString& progId)>& addPlugin);
    void itemClicked(QListWidget* group, QListWidgetItem* item);
    void itemClicked(bool wizard, const QString& label);

    QListWidget* m_wizards = nullptr;
    QListWidget* m_tools = nullptr;
    QHash<QString, QString> m_wizardMap;
    QHash<QString, QString> m_toolMap;
};
