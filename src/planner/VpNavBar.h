// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

// The navigation bar: a stack of folder buttons; the active folder shows its
// items as large icons with captions under them. One item is the selected one;
// clicking an item selects it and reports the click.
class TVpNavBar : public QWidget
{
    Q_OBJECT

public:
    explicit TVpNavBar(QWidget *parent = nullptr);

    // The image list the items' icon numbers refer to.
    void SetImages(const QList<QIcon> &images);

    void ClearFolders();
    int AddFolder(const QString &caption);
    void AddItem(int folder, const QString &caption, int iconIndex);

    int FolderCount() const { return int(m_folders.size()); }
    int ItemCount(int folder) const;
    QString FolderCaption(int folder) const;
    QString ItemCaption(int folder, int item) const;
    int ItemIcon(int folder, int item) const;

    int ActiveFolder() const { return m_activeFolder; }
    // Shows another folder's items; the selection stays with its own folder.
    void SetActiveFolder(int folder);
    // The selected item of the active folder, or -1 when the selection lies
    // in another folder or nothing is selected.
    int SelectedItem() const { return SelectedItemIn(m_activeFolder); }
    // The folder that holds the selected item (-1: none), and the selected
    // item of a folder (-1 when the selection lies elsewhere).
    int SelectedFolder() const { return m_selectedFolder; }
    int SelectedItemIn(int folder) const;
    // Selects an item of the active folder (-1: none).
    void SetSelectedItem(int item);

    // Geometry in widget coordinates, for painting, clicking and tests.
    QRect FolderButtonRect(int folder) const;
    QRect ItemRect(int item) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // An item of the active folder was clicked (also when it was selected already).
    void ItemClick(int item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Item {
        QString caption;
        int iconIndex = -1;
    };
    struct Folder {
        QString caption;
        QList<Item> items;
    };

    int ButtonHeight() const;
    int ItemHeight(int item) const;
    QRect ItemsArea() const;
    int FolderAt(const QPoint &pos) const;
    int ItemAt(const QPoint &pos) const;
    void PaintFolderButton(QPainter &painter, int folder) const;
    void PaintItem(QPainter &painter, int item) const;

    QList<Folder> m_folders;
    QList<QIcon> m_images;
    int m_activeFolder = -1;
    int m_selectedFolder = -1;
    int m_selectedItem = -1;
    int m_hoverItem = -1;
    int m_pressedItem = -1;
    int m_pressedFolder = -1;
    int m_iconSize = 32;
    static constexpr int ItemSpacing = 5;
};
