/*
 * Builds a choose-file dialog: a prompt label above an embedded, non-native QFileDialog in folder
 * mode, whose finish also ends the outer dialog, and pickedPath reads the first selection once it
 * was accepted. With a filter extension, a proxy model lists names ending in that suffix first,
 * keeping the source model's order within each group, and the name filter shows the extension.
 */
#include "choosefiledialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace platform {

namespace {

// Lists the items whose name ends with the suffix (application bundles) ahead of the others, in
// the file system model's own order within each group, whichever column the list is sorted by.
class SuffixFirst : public QSortFilterProxyModel {
public:
    SuffixFirst(const QString &suffix, QObject *parent)
        : QSortFilterProxyModel(parent), m_suffix(suffix)
    {
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // Sorts the file system model itself by the chosen column and order; the proxy then sorts
        // ascending only by suffix group and source row, so that order survives, descending
        // included.
        sourceModel()->sort(column, order);
        QSortFilterProxyModel::sort(column, Qt::AscendingOrder);
    }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const bool leftFirst = hasSuffix(left);
        if (leftFirst != hasSuffix(right))
            return leftFirst;
        return left.row() < right.row();
    }

private:
    bool hasSuffix(const QModelIndex &index) const
    {
        const auto *files = static_cast<const QFileSystemModel *>(sourceModel());
        return files->fileName(index).endsWith(m_suffix);
    }

    QString m_suffix;
};

} // namespace

ChooseFileDialog::ChooseFileDialog(const OpenFileDialogOptions &options, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(options.title);
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(options.prompt, this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    m_files = new QFileDialog(this, QString(), options.initialFolder);
    // Qt::Widget makes the file dialog a child widget inside the layout instead of a window of its
    // own.
    m_files->setWindowFlags(Qt::Widget);
    m_files->setOption(QFileDialog::DontUseNativeDialog);
    m_files->setFileMode(QFileDialog::Directory);
    if (!options.filterExtension.isEmpty()) {
        m_files->setProxyModel(new SuffixFirst(QLatin1Char('.') + options.filterExtension, m_files));
        m_files->setNameFilter(QStringLiteral("%1 (*.%2)").arg(options.filterName, options.filterExtension));
    }
    if (!options.actionCaption.isEmpty())
        m_files->setLabelText(QFileDialog::Accept, options.actionCaption);
    layout->addWidget(m_files);
    // Accepting or cancelling in the embedded dialog closes this one with the same result, which
    // pickedPath checks.
    connect(m_files, &QDialog::finished, this, &QDialog::done);
    resize(720, 480);
}

QString ChooseFileDialog::pickedPath() const
{
    if (result() != Accepted || m_files->selectedFiles().isEmpty())
        return {};
    return m_files->selectedFiles().constFirst();
}

} // namespace platform
