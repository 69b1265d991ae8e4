/*
 * Owns the modules and builds one window around them, with a checkable toolbar action for each
 * module. An action stores the index of its module, so the order of registration ties the two
 * lists together. A toolbar click, showPreferencesPanel and selectPreferenceModule all end in
 * displayPrefModule, which puts the module's view on top of the content area and starts the
 * cross-fade. When the animation ends, the covered views are detached and the window's size is
 * pinned again. The last child of the content area therefore counts as the displayed view, even
 * during a fade.
 */
#include "preferences/ui/OVPreferences.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "preferences/ui/OVActivityTypesPreferencesModule.h"
#include "preferences/ui/OVCloudPreferencesModule.h"
#include "preferences/ui/OVCustomMealsPreferencesModule.h"
#include "preferences/ui/OVDimensionsPreferencesModule.h"
#include "preferences/ui/OVFoodPreferencesModule.h"
#include "preferences/ui/OVGeneralPreferencesModule.h"
#include "preferences/ui/OVPreferencesModule.h"
#include "preferences/ui/OVUserPreferencesModule.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMainWindow>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QToolBar>

namespace {

// Gives the view an opacity effect that starts at `from` and returns the animation that drives it.
// The view owns the effect, and setting a new one deletes the one before, so a view caught in the
// middle of a fade starts over at `from`.
QPropertyAnimation* fade(QWidget* view, qreal from, qreal to, QObject* parent)
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(from);
    view->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", parent);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

} // namespace

OVPreferences::OVPreferences(Environment environment, QObject* parent)
    : QObject(parent)
{
    // The toolbar shows the modules in this order.
    addPreferenceModule(std::make_unique<OVGeneralPreferencesModule>());
    addPreferenceModule(std::make_unique<OVUserPreferencesModule>(environment.context, environment.userManager));
    addPreferenceModule(std::make_unique<OVDimensionsPreferencesModule>());
    // The environment was taken by value, so its function and the food-database links can be moved
    // out of it.
    addPreferenceModule(std::make_unique<OVCustomMealsPreferencesModule>(
        environment.context, std::move(environment.updateConsumedFoodsFilterPredicate)));
    addPreferenceModule(
        std::make_unique<OVFoodPreferencesModule>(environment.context, std::move(environment.foodDatabases)));
    addPreferenceModule(
        std::make_unique<OVActivityTypesPreferencesModule>(environment.context, environment.userManager));
    addPreferenceModule(std::make_unique<OVCloudPreferencesModule>(environment.context));
}

OVPreferences::~OVPreferences()
{
    // The window has no parent. It goes before the members do, so a view still placed in it dies
    // with it and the module's QPointer is null by the time the module is destroyed. A detached
    // view is deleted by its module.
    delete m_window;
}

void OVPreferences::addPreferenceModule(std::unique_ptr<OVPreferencesModule> module)
{
    m_modules.push_back(std::move(module));
}

void OVPreferences::showPreferencesPanel()
{
    if (!m_window)
        loadWindow();
    const bool firstShow = !m_shownBefore;
    m_shownBefore = true;
    // Checking an action by code emits no triggered signal, so the module is displayed by an
    // explicit call below. That call also runs when the window is merely shown again, which gives
    // the module its willBeDisplayed.
    QAction* selected = m_toolbarItems->checkedAction();
    if (!selected) {
        selected = m_toolbarItems->actions().constFirst();
        selected->setChecked(true);
    }
    displayPrefereceneModule(selected);
    // This has to follow the display of the module: a hidden window takes its target size at once,
    // and centring needs that size.
    if (firstShow) {
        // Centred on the screen the first time, where the user left it afterwards.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->geometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->setGeometry(frame);
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void OVPreferences::hidePreferencesPanel()
{
    if (m_window)
        m_window->hide();
}

// Prepares the window without showing it; a window that was hidden stays hidden.
void OVPreferences::selectPreferenceModule(OVPreferencesModule* module)
{
    if (!m_window)
        loadWindow();
    for (std::size_t index = 0; index < m_modules.size(); ++index) {
        if (m_modules[index].get() == module)
            m_toolbarItems->actions().at(static_cast<qsizetype>(index))->setChecked(true);
    }
    displayPrefModule(module);
}

OVPreferencesModule* OVPreferences::displayedModule() const
{
    const QList<QWidget*> views = containerSubviews();
    if (views.isEmpty())
        return nullptr;
    // hasView() is asked first because preferencesView() would otherwise build the view of a
    // module that was never opened.
    for (const auto& module : m_modules) {
        if (module->hasView() && module->preferencesView() == views.constLast())
            return module.get();
    }
    return nullptr;
}

QList<QAction*> OVPreferences::toolbarItems() const
{
    return m_toolbarItems ? m_toolbarItems->actions() : QList<QAction*>();
}

bool OVPreferences::isAnimating() const
{
    return m_viewAnimation && m_viewAnimation->state() == QAbstractAnimation::Running;
}

void OVPreferences::loadWindow()
{
    m_window = new QMainWindow;
    m_window->setObjectName(QStringLiteral("preferencesWindow"));
    m_window->installEventFilter(this);
    m_toolbar = m_window->addToolBar(ControlTitle::localized(QStringLiteral("Preferences")));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    // With this action and the context menu off, the user cannot hide the toolbar, the means of
    // switching modules.
    m_toolbar->toggleViewAction()->setEnabled(false);
    m_window->setContextMenuPolicy(Qt::NoContextMenu);
    // Closing asks the modules first, as the close button does.
    auto* closeWindow = new QAction(m_window);
    closeWindow->setShortcuts(QKeySequence::Close);
    connect(closeWindow, &QAction::triggered, m_window, &QWidget::close);
    m_window->addAction(closeWindow);
    m_toolbarItems = new QActionGroup(m_window);
    m_toolbarItems->setExclusive(true);
    for (std::size_t index = 0; index < m_modules.size(); ++index) {
        QAction* item =
            m_toolbar->addAction(m_modules[index]->icon(), ControlTitle::fromText(m_modules[index]->title()));
        item->setCheckable(true);
        // displayPrefereceneModule reads this index back to find the module.
        item->setData(static_cast<int>(index));
        item->setObjectName(QString::number(index));
        m_toolbarItems->addAction(item);
    }
    connect(m_toolbarItems, &QActionGroup::triggered, this, &OVPreferences::displayPrefereceneModule);
    m_contentView = new QWidget;
    m_window->setCentralWidget(m_contentView);
    m_viewAnimation = new QParallelAnimationGroup(this);
    connect(m_viewAnimation, &QAbstractAnimation::finished, this, &OVPreferences::animationDidEnd);
}

void OVPreferences::displayPrefereceneModule(QAction* item)
{
    const int index = item->data().toInt();
    if (index < 0 || index >= static_cast<int>(m_modules.size()))
        return;
    displayPrefModule(m_modules[static_cast<std::size_t>(index)].get());
}

// Makes the module's view the top child and starts the transition. The module refreshes itself
// even if its view is already on top; in that case nothing else changes.
void OVPreferences::displayPrefModule(OVPreferencesModule* module)
{
    QWidget* newView = module->preferencesView();
    module->willBeDisplayed();
    QList<QWidget*> views = containerSubviews();
    QWidget* oldView = views.isEmpty() ? nullptr : views.takeLast();
    // Views left from an interrupted fade are detached. Going from A to B and back to A before the
    // fade ends finds A below B; detaching A lets it be added again as the last child, hence on
    // top.
    for (QWidget* view : views)
        view->setParent(nullptr);
    if (newView == oldView)
        return;
    newView->setParent(m_contentView);
    // frameForView reads the view's size, so it must be set before the cross-fade. Changing the
    // parent hides a widget, hence the show() below.
    newView->resize(newView->sizeHint());
    newView->move(0, 0);
    newView->show();
    crossFadeView(oldView, newView);
    m_window->setWindowTitle(module->title());
    newView->setFocus();
}

void OVPreferences::crossFadeView(QWidget* oldView, QWidget* newView)
{
    // Stopping midway emits no finished signal, so animationDidEnd does not run for the old
    // transition. clear() then deletes its animations.
    m_viewAnimation->stop();
    m_viewAnimation->clear();
    const QRect target = frameForView(newView);
    if (oldView) {
        QPropertyAnimation* fadeOut = fade(oldView, 1.0, 0.0, m_viewAnimation);
        m_viewAnimation->addAnimation(fadeOut);
    }
    m_viewAnimation->addAnimation(fade(newView, 0.0, 1.0, m_viewAnimation));
    // The modules' views have a fixed size; the window takes it, and only the animation changes it.
    m_window->setMinimumSize(0, 0);
    // animationDidEnd pinned both bounds to the last size, and they would hold back the geometry
    // animation.
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A visible window glides to its new frame; a hidden one jumps there, so its geometry is final
    // before it is shown.
    if (m_window->isVisible()) {
        auto* move = new QPropertyAnimation(m_window, "geometry", m_viewAnimation);
        move->setStartValue(m_window->geometry());
        move->setEndValue(target);
        m_viewAnimation->addAnimation(move);
    } else {
        m_window->setGeometry(target);
    }
    // The group holds nothing but property animations, which the cast relies on. One duration and
    // one curve keep the fades and the resizing in step.
    for (int index = 0; index < m_viewAnimation->animationCount(); ++index) {
        auto* animation = static_cast<QPropertyAnimation*>(m_viewAnimation->animationAt(index));
        animation->setDuration(crossFadeMilliseconds);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
    }
    m_viewAnimation->start();
}

// Keeps the top view and detaches those below it, without deleting them, so that their modules can
// show them again. Removing the effects ends the drawing through an opacity effect.
void OVPreferences::animationDidEnd()
{
    QList<QWidget*> views = containerSubviews();
    if (views.isEmpty())
        return;
    QWidget* shown = views.takeLast();
    for (QWidget* view : views) {
        view->setGraphicsEffect(nullptr);
        view->setParent(nullptr);
    }
    shown->setGraphicsEffect(nullptr);
    m_window->setFixedSize(m_window->size());
    if (QWidget* focused = m_window->focusWidget())
        focused->clearFocus();
}

// The width is the larger of view and toolbar, the height is their sum. A 760 by 560 view under a
// toolbar with a 600 by 60 hint gives a 760 by 620 frame; a toolbar 800 wide would make it 800 by
// 620.
QRect OVPreferences::frameForView(QWidget* view) const
{
    const QRect frame = m_window->geometry();
    const int chrome = m_toolbar->sizeHint().height();
    const QSize viewSize = view->size();
    return QRect(frame.topLeft(),
                 QSize(qMax(viewSize.width(), m_toolbar->sizeHint().width()), viewSize.height() + chrome));
}

bool OVPreferences::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the window is destroyed it is no QMainWindow any more, and the pointer must not be read.
    if (event->type() == QEvent::Close && watched == m_window && !windowShouldClose()) {
        // The ignored event keeps the window open, and returning true keeps the event from the
        // window itself.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool OVPreferences::windowShouldClose()
{
    // The module is called before `&& mayClose` is evaluated, so one refusal does not keep the
    // later modules from committing their changes. A module without a view is not asked.
    bool mayClose = true;
    for (const auto& module : m_modules) {
        if (module->hasView())
            mayClose = module->preferencesWindowShouldClose() && mayClose;
    }
    return mayClose;
}

// The direct children in stacking order, the topmost last; empty until loadWindow has run.
QList<QWidget*> OVPreferences::containerSubviews() const
{
    if (!m_contentView)
        return {};
    return m_contentView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}
