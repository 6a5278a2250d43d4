#pragma once
// The formula editor window: a button row, the function library at the
// left, the implementation window at the right, the declaration window and
// the help pane below. One dialog object serves one editor component for
// its whole life; its panes exist only while RunModal runs.
#include "librarybar.h"
#include "librarytabwnd.h"
#include "textwindows.h"

#include "platform/ui/listcombobox.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QStatusBar;
class QTextEdit;

namespace marlog::formula::editor {

class CBitmapPushButton;
class CChannelDescriptionList;
class CDeclarationEdit;
class CFunctionLibraryBar;
class CImplementationEdit;
class CInsertOperatorDlg;
class CLibraryTabWnd;
class CMathFuncList;
class COperatorList;

// The variables box: tells the dialog when its list opens and closes.
using CVariablesBox = marlog::ui::ListComboBox;

// "Are you sure ...?" before leaving without saving.
class CExitConfirmDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CExitConfirmDlg(QWidget* parent = nullptr);
};

class CFunctionEditorDlg final : public QDialog {
    Q_OBJECT
public:
    CFunctionEditorDlg();
    ~CFunctionEditorDlg() override;

    // Runs the editor modally on `function`; replaces it only when the user
    // leaves with Save && Exit. Gives QDialog::Accepted or Rejected.
    int RunModal(QString& function, const CChannelDescriptionList& channels, const CMathFuncList& functions,
                 const COperatorList& operators, int fullScreen);
    void SetDescription(const QString& description);
    QString Title() const { return m_title; }

    // Parts, for the program and its tests; the panes are null outside
    // RunModal.
    CInsertOperatorDlg* OperatorPalette() const { return m_palette; }
    CFunctionLibraryBar* LibraryBar() const { return m_libraryBar; }
    CDeclarationEdit* DeclarationEdit() const { return m_declarationEdit; }
    CImplementationEdit* ImplementationEdit() const { return m_implementationEdit; }
    CVariablesBox* VariablesBox() const { return m_variables; }
    QTextEdit* HelpBox() const { return m_help; }
    CBitmapPushButton* Button(int id) const;
    // The window's size with its frame and title bar, which the panes are
    // laid out from.
    QSize OuterSize() const;

    // The variables box's steps: fill the list from both windows; insert a
    // chosen name; reset to "Variables".
    void FillVariables();
    void ChooseVariable(const QString& name);
    void ResetVariables();
    // The Operators button: opens or closes the palette.
    void ToggleOperators();

    // What Save && Exit checks the two windows' texts against: the fault
    // of the function text they make, for the user to read, empty when it
    // compiles. The editor component always sets one.
    using FunctionCheck = std::function<QString(const QString& declarations, const QString& implementation)>;
    void SetFunctionCheck(FunctionCheck check) { m_check = std::move(check); }

    // Save && Exit: a text with a fault is told, with the offer to go back
    // to the editor; leaving anyway saves it as it stands.
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;

private:
    bool createPanes(const CChannelDescriptionList& channels, const CMathFuncList& functions);
    void destroyPanes();
    void startDialog();
    void layoutPanes();
    void placeButtonRow();
    void setHelp(const QString& text);
    void editCommand(int id);

    QString m_title;
    QSize m_laidOutFor;
    int m_fullScreen = 1;
    bool m_listCancelled = false;
    std::array<CBitmapPushButton*, 7> m_buttons {};
    CVariablesBox* m_variables = nullptr;
    QLabel* m_helpPicture = nullptr;
    QTextEdit* m_help = nullptr;
    QStatusBar* m_statusBar = nullptr;
    CInsertOperatorDlg* m_palette = nullptr;
    QPointer<CLibraryTabWnd> m_libraryTab;
    QPointer<CLibraryTabWnd> m_declarationTab;
    QPointer<CLibraryTabWnd> m_implementationTab;
    QPointer<CFunctionLibraryBar> m_libraryBar;
    QPointer<CDeclarationEdit> m_declarationEdit;
    QPointer<CImplementationEdit> m_implementationEdit;
    FunctionCheck m_check;
};

extern const QString kHelpStartText;
extern const QString kCloseOperatorsFirst;
extern const QString kGoBackToTheEditor;

} // namespace marlog::formula::editor
