#pragma once
// The declaration and implementation windows of the formula editor:
// syntax-coloured edits that keep a stored text while no window shows it,
// and send their help text to the tab window when clicked.
#include "syntaxedit.h"

#include <QPointer>

namespace marlog::formula::editor {

class CMathFuncList;

class CFunctionTextEdit : public CSyntaxEdit {
    Q_OBJECT
public:
    // The stored text, shown when the window is set up.
    void SetText(const QString& text) { m_stored = text; }
    // The final text: the stored text as the last StoreText left it.
    virtual QString GetText() { return m_stored; }
    // Copies the window's text back into the stored text.
    void StoreText() { m_stored = WholeText(); }
    // The window that receives the help message (the tab window).
    void SetMessageTarget(QObject* target) { m_target = target; }

protected:
    CFunctionTextEdit(int helpMessage, QString helpText, QWidget* parent);
    // Colours, keywords and the stored text.
    void Setup(const QColor& keywordColour, const QString& keywords);
    void mousePressEvent(QMouseEvent* event) override;

    QString m_stored;

private:
    int m_helpMessage;
    QString m_helpText;
    QPointer<QObject> m_target;
};

class CDeclarationEdit final : public CFunctionTextEdit {
    Q_OBJECT
public:
    explicit CDeclarationEdit(QWidget* parent = nullptr);
    void Create();
    // Empty for an empty text, else the text ended by ";".
    QString GetText() override;
};

class CImplementationEdit final : public CFunctionTextEdit {
    Q_OBJECT
public:
    explicit CImplementationEdit(QWidget* parent = nullptr);
    void SetCatalogue(const CMathFuncList* functions) { m_functions = functions; }
    void Create();

private:
    const CMathFuncList* m_functions = nullptr;
};

extern const QString kDeclarationHelp;
extern const QString kImplementationHelp;

} // namespace marlog::formula::editor
