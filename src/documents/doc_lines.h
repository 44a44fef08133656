#pragma once

#include <QString>

class DataSet;
class Tdm;

// What the line commands need of the main window.
class LinesHost {
public:
    virtual ~LinesHost() = default;
    virtual int activeTab() const = 0;         // 0 purchases, 1 sales, others beyond
    virtual int selectedDocCount() const = 0;  // selected rows of the active document grid
    virtual int currentDocId() const = 0;
    // The tree's focused node when it is an article (below a group, no
    // children); 0 otherwise.
    virtual qint64 focusedArticleId() const = 0;
    virtual void loadDocLines(int docId, bool force, qint64 focusLine) = 0;
    virtual void focusLastLine() = 0;
    // Runs the line editor on the focused line; true for "ОК".
    virtual bool runLineEditor() = 0;
};

// The lines of the current purchase or sale document: an article added from
// the tree, a line edited or deleted, the batch shown in the pane's footer.
class DocLines {
public:
    DocLines(Tdm& dm, DataSet& tblDoc, DataSet& tblItem, LinesHost& host)
        : dm_(dm), tblDoc_(tblDoc), tblItem_(tblItem), host_(host) {}

    void mnuNomToDocClick();  // "Добави в документ"
    // Inserts a line of the article priced in the currency of the document's date;
    // false when refused.
    bool addArticleToDoc(qint64 articleId);
    void mnuItemEditClick();
    void mnuItemDelClick();

    // The focused line's time and the lines of its document made within a
    // minute of it: "yyyy-mm-dd hh:nn:ss (count#sum)".
    QString batchText() const;

private:
    Tdm& dm_;
    DataSet& tblDoc_;
    DataSet& tblItem_;
    LinesHost& host_;
};
