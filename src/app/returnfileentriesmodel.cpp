#include "returnfileentriesmodel.h"

#include <iterator>

ReturnFileEntriesModel::ReturnFileEntriesModel(QObject* parent) : QAbstractTableModel(parent) {}

ReturnFileEntriesModel::~ReturnFileEntriesModel() {
    for (ReturnFileEntry* e : m_entries)
        delete e;
}

int ReturnFileEntriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int ReturnFileEntriesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

std::list<ReturnFileEntry*>::const_iterator ReturnFileEntriesModel::at(int row) const {
    if (row < 0 || row >= count())
        return m_entries.end();
    return std::next(m_entries.begin(), row);
}

ReturnFileEntry* ReturnFileEntriesModel::getElementData(int row) const {
    const auto it = at(row);
    return it == m_entries.end() ? nullptr : *it;
}

QVariant ReturnFileEntriesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const ReturnFileEntry* e = index.isValid() ? getElementData(index.row()) : nullptr;
    if (!e)
        return QVariant();
    switch (index.column()) {
    case 0:
        return e->getName();
    case 1:
        return e->getTime();
    case 2:
        return e->getFilepath();
    default:
        return QVariant();
    }
}

QVariant ReturnFileEntriesModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return QStringLiteral("Tax Payer's Name");
    case 1:
        return QStringLiteral("Last Open Time");
    case 2:
        return QStringLiteral("Return File Path");
    default:
        return QVariant();
    }
}

QString ReturnFileEntriesModel::getFilePath(const QModelIndex& index) const {
    return index.isValid() ? getFilePath(index.row()) : QString();
}

QString ReturnFileEntriesModel::getFilePath(int row) const {
    const ReturnFileEntry* e = getElementData(row);
    return e ? e->getFilepath() : QString();
}

void ReturnFileEntriesModel::append(ReturnFileEntry* entry) {
    if (!entry)
        return;
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.push_back(entry);
    endInsertRows();
}

bool ReturnFileEntriesModel::remove(const QModelIndex& index) {
    if (!index.isValid())
        return false;
    const int row = index.row();
    const auto it = at(row);
    if (it == m_entries.end())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    delete *it;
    m_entries.erase(it);
    endRemoveRows();
    return true;
}

void ReturnFileEntriesModel::clear() {
    if (m_entries.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, count() - 1);
    for (ReturnFileEntry* e : m_entries)
        delete e;
    m_entries.clear();
    endRemoveRows();
}
