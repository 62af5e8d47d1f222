#include "tdddataentriesmodel.h"

TDDDataEntriesModel::TDDDataEntriesModel(QObject* parent) : QAbstractTableModel(parent) {}

TDDDataEntriesModel::~TDDDataEntriesModel() {
    for (TDDDataEntry* e : m_entries)
        delete e;
}

int TDDDataEntriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

int TDDDataEntriesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TDDDataEntriesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const TDDDataEntry* e = index.isValid() ? getElementData(index.row()) : nullptr;
    if (!e)
        return {};
    switch (index.column()) {
    case 0:
        return e->getName();
    case 1:
        return e->getTime();
    case 2:
        return e->getTaxyear();
    default:
        return {};
    }
}

QVariant TDDDataEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("S.I.N.");
    case 1:
        return QStringLiteral("Update Time");
    case 2:
        return QStringLiteral("Tax Year");
    default:
        return {};
    }
}

void TDDDataEntriesModel::append(TDDDataEntry* entry) {
    const int row = int(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.push_back(entry);
    endInsertRows();
}

bool TDDDataEntriesModel::remove(const QModelIndex& index) {
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= int(m_entries.size()))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    delete m_entries[size_t(row)];
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    return true;
}

void TDDDataEntriesModel::clear() {
    if (m_entries.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_entries.size()) - 1);
    for (TDDDataEntry* e : m_entries)
        delete e;
    m_entries.clear();
    endRemoveRows();
}

TDDDataEntry* TDDDataEntriesModel::getElementData(int row) const {
    return row >= 0 && row < int(m_entries.size()) ? m_entries[size_t(row)] : nullptr;
}
