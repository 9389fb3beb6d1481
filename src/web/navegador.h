#pragma once

#include <QWidget>

// The built-in browser, modeless; its main use is uploading images.
class Tfrm_navegador : public QWidget
{
    Q_OBJECT

public:
    explicit Tfrm_navegador(QWidget *parent = nullptr);

    // The shared upload handler: shows the window on the image host.
    void uploadImages();
};
