#pragma once

#include <QDialog>
#include <memory>

struct STRUCT_IMPORT_LASTYEAR_PARAM;
class Ui_DlgImportOption_Info;

// The options of a prior-year import, shown from and written back into the caller's record;
// "Import Return" writes them and accepts, "Cancel" leaves the record as it was.
class DlgImportOption_Info : public QDialog {
    Q_OBJECT
public:
    DlgImportOption_Info(STRUCT_IMPORT_LASTYEAR_PARAM* options, QWidget* parent);
    ~DlgImportOption_Info() override;
    DlgImportOption_Info(const DlgImportOption_Info&) = delete;
    DlgImportOption_Info& operator=(const DlgImportOption_Info&) = delete;

private slots:
    void on_btnImport_clicked();
    void on_btnCancel_clicked();

private:
    STRUCT_IMPORT_LASTYEAR_PARAM* m_options;
    std::unique_ptr<Ui_DlgImportOption_Info> ui;
};
