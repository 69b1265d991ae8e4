#pragma once

#include "fooddatabases/FoodDescriptionLocalizer.h"
#include "fooddatabases/OVProgressNotifier.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;
class QWidget;

// The sheet on which the user chooses the language of the food names: at the first launch without Cancel, from
// the preferences with it. OK rewrites the names on a worker thread while the sheet shows its progress; the
// periodic save and the change log rest meanwhile.
class OVFoodLocalizationController : public QObject, public OVProgressNotifier
{
    Q_OBJECT

public:
    struct Host
    {
        store::StoreCoordinator* coordinator = nullptr;
        store::ObjectContext* mainContext = nullptr;
        std::function<void()> stopSaving;
        std::function<void()> startSaving;
        // Where the translation files lie; the application's resources when empty.
        QString translationFolder;
    };

    static inline const QString foodsLocalizedKey = QStringLiteral("OV_SETTINGS_FOODS_LOCALIZED");

    OVFoodLocalizationController(Host host, QWidget* mainWindow, QObject* parent = nullptr);
    ~OVFoodLocalizationController() override;

    void openLocalizationPanel();
    void openLocalizationPanelAppModal(QWidget* window);

    // From the worker: shown on the main thread.
    void changeProgressStatus(const QString& text) override;

    QDialog* window() const { return m_window; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QListWidget* localizationsList() const { return m_localizationsList; }
    QLabel* progressLabel() const { return m_progressLabel; }

signals:
    // The translation has ended and the sheet is closed.
    void translationFinished();

private:
    void loadNib(QWidget* parent);
    void openOn(QWidget* window, bool preferencesStart);
    void okPressed();
    void cancel();
    void startLocalization();
    void done(const FoodDescriptionLocalizer::Result& result);

    Host m_host;
    QPointer<QWidget> m_mainWindow;
    FoodDescriptionLocalizer m_foodLocalizer;
    bool m_preferencesStart = false;
    QPointer<QDialog> m_window;
    QListWidget* m_localizationsList = nullptr;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::unique_ptr<QThread> m_worker;
};
