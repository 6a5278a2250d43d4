#pragma once
// The function library pane: stacked lists of the channels and of the
// built-in functions by category. A double click inserts a channel
// declaration or a function; a click shows help.
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QToolBox>

class QLineEdit;

namespace marlog::formula::editor {

class CChannelDescriptionList;
class CMathFuncList;

class CCategoryListBox final : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
};

class CFunctionLibraryBar final : public QToolBox {
    Q_OBJECT
public:
    explicit CFunctionLibraryBar(QWidget* parent = nullptr);

    void SetChannelDescriptions(const CChannelDescriptionList* channels) { m_channels = channels; }
    void SetFunctionCatalogue(const CMathFuncList* functions) { m_functions = functions; }
    void SetMessageTarget(QObject* target) { m_target = target; }
    // Builds the five lists from the descriptions and the catalogue.
    bool Create();

    // List of bar 0 (channels) to 4 (Hyp).
    CCategoryListBox* List(int bar) const { return m_lists[bar]; }

    // The handlers of the lists, callable on their own.
    void ChannelDoubleClicked();
    void FunctionDoubleClicked(int bar);
    void SelectionChanged(int bar);

private:
    const CChannelDescriptionList* m_channels = nullptr;
    const CMathFuncList* m_functions = nullptr;
    QPointer<QObject> m_target;
    CCategoryListBox* m_lists[5] = {};
};

// Asks for the variable name of a channel declaration.
class CAddChannelVariableDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAddChannelVariableDlg(QWidget* parent = nullptr);
    void Prepare(const QString& channelLine);
    QString VariableName() const;
    QString ChannelNumber() const { return m_channelNumber; }

private:
    QString m_channelLine;
    QString m_channelNumber;
    QLineEdit* m_name = nullptr;
};

extern const QString kChannelListHelp;
// Introduction of the help of function list `bar` (1 to 4).
QString FunctionListIntroduction(int bar);

} // namespace marlog::formula::editor
