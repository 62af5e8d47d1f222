#pragma once

#include "cstring.h"

#include <QDialog>
#include <QSqlDatabase>
#include <memory>

class CFamilyTaxData;
class QSortFilterProxyModel;
class TDDDataEntriesModel;
class TDDDataEntry;
class TDDTaxDataOnePerson;
class Ui_DlgTDDMain;

// The stored downloads of one kind (1 tax data for auto-fill, any other value notices of
// assessment), newest first: New downloads more, View shows a record (and fills the open
// return from a tax-data record of its SIN), Remove deletes one.
class DlgTDDMain : public QDialog {
    Q_OBJECT
public:
    // family: the open return's family, null when no return is open; returnSin its person's
    // S.I.N. The dialog tells the return view through returnAutoFilled, never calls it.
    DlgTDDMain(short kind, QSqlDatabase& db, CString const& returnSin, CFamilyTaxData* family,
               QWidget* parent);
    ~DlgTDDMain() override;
    DlgTDDMain(const DlgTDDMain&) = delete;
    DlgTDDMain& operator=(const DlgTDDMain&) = delete;

    // Clears the list and loads the kind's records again; the number of rows loaded.
    int RefillItems();
    int LoadTDDDataFromDB();
    int LoadNOADataFromDB();
    // The entry of the selected row (through the sorting), or null.
    TDDDataEntry* getSelEntry() const;
    // A record's SIN and page (tax-data page, or the notice's page path or message); true
    // when the record was found. The int is not used.
    bool LoadHtmlByIDFromDB(int id, CString& sin, int&, CString& page);
    // 1 when rebuilt, 0 when not found, -2 when the stored XML cannot be read.
    int LoadPersonDataByIDFromDB(int id, TDDTaxDataOnePerson& person);
    void removeByIDFromDB(int id);

    TDDDataEntriesModel* entries() const { return m_model; }

signals:
    // The open return was filled from a record; its form tree needs rebuilding.
    void returnAutoFilled();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_btnView_clicked();
    void on_btnNew_clicked();
    void on_btnRemove_clicked();
    void on_btnClose_clicked();

private:
    bool isTaxData() const { return m_kind == 1; }
    int loadList(const char* sql);
    void viewTaxData(int id, const CString& sin, const CString& page);
    void viewNotice(const CString& page);

    TDDDataEntriesModel* m_model;
    QSortFilterProxyModel* m_proxy;
    CString m_returnSin;
    QSqlDatabase m_db;
    short m_kind;
    CFamilyTaxData* m_family;
    std::unique_ptr<Ui_DlgTDDMain> ui;
};
