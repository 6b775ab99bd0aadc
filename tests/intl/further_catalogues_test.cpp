// The German, Spanish, French, Portuguese, Japanese, Dutch and Arabic
// catalogues: the full key set, where each places its arguments, the texts each
// language fixes (compared code point for code point), the keys that keep the
// English text, and a few conventions of each language's typography checked
// over every text.
#include "intl_test_support.h"

#include <QRegularExpression>

#include <vector>

namespace {

std::string bytes(const QString &s) { return s.toUtf8().toStdString(); }

struct Fixed {
    const char *key, *text;
};

struct Applied {
    const char *key;
    std::vector<QString> args;
    const char *text;
};

struct Catalogue {
    const char *language, *country;
    std::vector<Fixed> texts;                // whole texts
    std::vector<Fixed> parts;                // a piece a text holds
    std::vector<Applied> applied;            // parametrised texts with their arguments
    std::vector<const char *> englishEqual;  // keys that show the English text
    std::vector<const char *> alsoEnglish;   // parametrised keys that read as in English
};

// The account texts (binding, password, nickname, verification code) that the
// Japanese, Dutch and Arabic catalogues keep in English, with more keys.
std::vector<const char *> withAccountTexts(std::vector<const char *> more)
{
    static const char *const account[] = {
        "accountEmpty", "accountNotExists", "accountSecurity", "bind", "bindFailed", "bindPhone", "bindSuccess",
        "changePasswordDesc", "confirmBind", "confirmUnbindWeixin", "currentPassword", "editNickname",
        "enterEmailOrPhone", "hidePassword", "inputEmailAndCode", "inputNickname", "inputPhoneAndCode",
        "inputPhoneNumber", "inputVerificationCode", "invalidEmailOrPhone", "invalidPhoneNumber",
        "keepOneBinding", "loginPassword", "modify", "modifyFailed", "nickname", "nicknameEditTip",
        "nicknameRequired", "nicknameTooLong", "nicknameUpdateFailed", "nicknameUpdated", "passwordChanged",
        "passwordResetSuccess", "phoneAlreadyExists", "profileInfo", "qq", "resetPasswordByCodeDesc",
        "sendFailed", "sendVerificationCode", "setLoginPasswordHint", "setPassword", "setPasswordAndBind",
        "setPasswordBeforeSensitiveAction", "setPasswordBeforeSensitiveActionDesc", "setPasswordDesc",
        "showPassword", "signupByEmail", "signupByPhone", "unbindEmail", "unbindFailed", "unbindPasswordTip",
        "unbindPhone", "unbindSuccess", "unbindWeixin", "verificationCode", "verificationCodeSent", "wechat",
    };
    more.insert(more.begin(), std::begin(account), std::end(account));
    return more;
}

// clang-format off
const std::vector<Catalogue> &catalogues()
{
    static const std::vector<Catalogue> all = {
        {"de", "DE",
            {
             {"appname", "Tavlen Flip Clock"},
             {"flipClock", "Flip Clock"},
             {"countdown", "C-down"},
             {"countdownTip", "Countdown"},
             {"countup", "Timer"},
             {"countupTip", "Timer"},
             {"targetTimeTip", "Zielzeit"},
             {"focus", "Fokus"},
             {"focusBreak", "Pause"},
             {"focusTimedMode", "Klassischer Fokus"},
             {"focusFreeMode", "Freier Fokus"},
             {"startFocus", "Fokus starten"},
             {"focusStatsTitle", "Fokusstatistik"},
             {"focusStatsPomodoros", "Pomodoros"},
             {"focusLeaderboardTitle", "Rangliste"},
             {"importantMomentTitle", "Wichtige Momente"},
             {"createMoment", "Wichtigen Moment erstellen"},
             {"whiteNoise", "Weißes Rauschen"},
             {"bimSound", "Bim-Sound"},
             {"keepBimTitle", "Tickgeräusch behalten"},
             {"hourlyVoiceChime", "Sprachansage"},
             {"audioControl", "Audiosteuerung"},
             {"audioControlDesc", "Bim-Sound und Weißes Rauschen"},
             {"welcomeAudio", "Audiosteuerung: Bim-Sound und weißes Rauschen einstellen"},
             {"theme", "Thema"},
             {"themeCarousel", "Themen-Diashow"},
             {"myImages", "Meine Bilder"},
             {"imageBackground", "BG Bild"},
             {"customTheme", "Anpassen"},
             {"screensaverSettings", "Bildschirmschoner-Einstellungen"},
             {"systemScreensaver", "System-Bildschirmschoner"},
             {"previewScreensaver", "Vorschau"},
             {"addDesktopWidget", "Desktop-Widget"},
             {"widgetSettings", "Widget-Einstellungen"},
             {"desktopCompactRun", "Mini-Widget"},
             {"desktopFullscreenRun", "Vollbild"},
             {"desktopWindowRun", "Aktuelles Fenster"},
             {"antiScreenBurn", "Anti-Burn-Bildschirm"},
             {"digitColor", "Zahlenfarbe"},
             {"displaySeconds", "Sekunden anzeigen"},
             {"displayDate", "Datum anzeigen"},
             {"hour24", "24-Stunden"},
             {"paddingZero", "Null auffüllen für Stunden"},
             {"slogan", "Slogan"},
             {"sloganTips", "Countdown: DaysUntil(yyyy-MM-dd) oder DaysUntil(MM-dd)\nZum Beispiel: DaysUntil(12-25) Tage bis Weihnachten"},
             {"installStep1", "1. Wechseln Sie in das Installationsverzeichnis und finden Sie die Datei Tavlen.scr"},
             {"installStep2", "2. Rechtsklick auf die Datei Tavlen.scr und [Installieren] auswählen"},
             {"settings", "Einstellungen"},
             {"language", "Sprache"},
             {"login", "Anmelden"},
             {"logout", "Abmelden"},
             {"loginByWeChat", "Mit WeChat anmelden"},
             {"accountSecurity", "Account Security"},
             {"cancel", "Abbrechen"},
             {"confirm", "Bestätigen"},
             {"save", "Speichern"},
             {"ok", "OK"},
             {"videoTooLarge", "Videodatei darf 500MB nicht überschreiten"},
             {"targetTime", "Z-time"},
             {"congratulations", "Herzlichen Glückwunsch"},
             {"youHaveA", "Sie haben ein"},
             {"bothHave", "das ist sowohl"},
             {"colorful", "Schön und leistungsstark"},
             {"scanQrCode1", "Scannen Sie den QR-Code mit Ihrem Handy oder suchen Sie nach"},
             {"scanQrCode2", "in den App-Stores, um die kostenlose, werbefreie mobile App herunterzuladen."},
             {"selectCountdownType", "Wähl Timer"},
             {"hourUnit", "Std"},
             {"minuteUnit", "Min"},
             {"secondUnit", "Sek"},
             {"focusStatsMinuteUnit", "Min."},
             {"countdownShowSecondsCompact", "Sek. anzeigen"},
             {"bimSoundFlipClock", "Flip-Uhr"},
             {"whiteNoiseCafe", "Café"},
             {"sloganPlaceholder", "z. B. Stay hungry, stay foolish"},
             {"carouselAllThemes", "Alle Designs"},
             {"digitBackgroundColor", "Zahlen BG-Farbe"},
             {"bound", "Verknüpft"},
             {"notBound", "Nicht verknüpft"},
            },
            {
             {"carouselImagesRule", "\u201eBildhintergrund\u201c"},
             {"carouselNeedsTwoImages", "\u201eBildhintergrund\u201c"},
             {"privacyLine3", "\u201eZustimmen und Fortfahren\u201c"},
             {"installStep2", "[Installieren]"},
             {"passwordLengthError", "6-16"},
             {"privacySdkDesc", "20\u201330"},
             {"privacySdkDesc", "z.\u202fB."},
             {"privacySdkBackground", "z.\u202fB."},
             {"privacySdkTitle", "\u2011"},
             {"loginToSyncData", "\u2011"},
             {"momentTitleHint", "z.B."},
             {"momentSloganHint", "z. B. "},
             {"importantMomentSubtitle", " \u2013 "},
             {"pickCustomTimeTip", "\U0001f4a1 "},
             {"privacyLine1", "Tavlen Flip Clock"},
             {"privacyLine2", "Tavlen Flip Clock"},
             {"installStep1", "Tavlen.scr"},
             {"welcomeSettings", "Klicken Sie hier"},
             {"welcomeCountdown", "Klicke hier"},
             {"sloganTips", "\nZum Beispiel:"},
            },
            {
             {"andOtherImages", {"3"}, "3 Bilder"},
             {"countdownLastUsed", {"25 min"}, "Zuletzt \u00b7 25 min"},
             {"deleteConfirmContent", {"Hochzeit"},
              "Möchten Sie \"Hochzeit\" wirklich löschen?\nDies kann nicht rückgängig gemacht werden."},
             {"focusCompletedPomodoro", {"4"}, "4 Pomodoros abgeschlossen"},
             {"focusDurationHours", {"3"}, "3 h"},
             {"focusDurationHoursMinutes", {"2", "5"}, "2 h 5 min"},
             {"focusDurationHoursMinutes", {"0", "5"}, "0 h 5 min"},
             {"focusDurationMinutes", {"25"}, "25 min"},
             {"focusDurationSeconds", {"40"}, "40 s"},
             {"focusPomodoroCount", {"1"}, "1 Pomodoros"},
             {"focusShareScanPromptBrand", {"Tavlen Flip Clock"}, "Scannen und Tavlen Flip Clock testen"},
             {"focusStatsDays", {"12"}, "12 T"},
             {"focusStatsDurationHours", {"1.5"}, "1.5 h"},
             {"focusStatsRoundNumber", {"3"}, "Runde 3 abgeschlossen"},
             {"focusStatsSessionCount", {"1"}, "1 Sitzungen"},
             {"newVersionAvailable", {"2.1.0"}, "2.1.0 verfügbar"},
             {"pickVideoFailed", {"E"}, "Videoauswahl fehlgeschlagen: E"},
             {"resendSeconds", {"30"}, "Resend (30s)"},
             {"saveFailed", {"E"}, "Speichern fehlgeschlagen: E"},
             {"wendlowFailed", {"2"}, "WeChat-Anmeldung fehlgeschlagen, Fehlercode: 2"},
            },
            {
            "accountEmpty", "accountNotExists", "accountSecurity", "appname", "bind", "bindFailed", "bindPhone",
            "bindSuccess", "changePasswordDesc", "confirmBind", "confirmUnbindWeixin", "countdownTip", "countup",
            "countupTip", "currentPassword", "editNickname", "enterEmailOrPhone", "flipClock", "hidePassword",
            "inputEmailAndCode", "inputNickname", "inputPhoneAndCode", "inputPhoneNumber", "inputVerificationCode",
            "invalidEmailOrPhone", "invalidPhoneNumber", "keepOneBinding", "loginPassword", "mintues1", "mintues10",
            "mintues15", "mintues30", "mintues5", "modify", "modifyFailed", "nickname", "nicknameEditTip",
            "nicknameRequired", "nicknameTooLong", "nicknameUpdateFailed", "nicknameUpdated", "passwordChanged",
            "passwordResetSuccess", "pause", "phoneAlreadyExists", "profileInfo", "qq", "resetPasswordByCodeDesc",
            "sendFailed", "sendVerificationCode", "setLoginPasswordHint", "setPassword", "setPasswordAndBind",
            "setPasswordBeforeSensitiveAction", "setPasswordBeforeSensitiveActionDesc", "setPasswordDesc",
            "showPassword", "signupByEmail", "signupByPhone", "slogan", "unbindEmail", "unbindFailed",
            "unbindPasswordTip", "unbindPhone", "unbindSuccess", "unbindWeixin", "verificationCode",
            "verificationCodeSent", "version", "voiceMandarin", "web", "wechat",
            },
            {"focusDurationHours", "focusDurationHoursMinutes", "focusDurationMinutes", "focusDurationSeconds",
             "focusStatsDurationHours", "resendSeconds"},
        },
        {"es", "ES",
            {
             {"appname", "Tavlen Flip Clock"},
             {"flipClock", "Reloj Flip"},
             {"countdown", "Cta. reg."},
             {"countdownTip", "Cuenta atrás"},
             {"countup", "Temp."},
             {"countupTip", "Temporizador"},
             {"targetTimeTip", "Objetivo"},
             {"focus", "Concentración"},
             {"focusBreak", "Descanso"},
             {"focusTimedMode", "Concentración clásica"},
             {"focusFreeMode", "Concentración libre"},
             {"startFocus", "Iniciar concentración"},
             {"focusStatsTitle", "Estadísticas de concentración"},
             {"focusStatsPomodoros", "Pomodoros"},
             {"focusLeaderboardTitle", "Ranking"},
             {"importantMomentTitle", "Momentos importantes"},
             {"createMoment", "Crear un momento importante"},
             {"whiteNoise", "Ruido Blanco"},
             {"bimSound", "Sonido de tic"},
             {"keepBimTitle", "Mantener sonido de tictac"},
             {"hourlyVoiceChime", "Anuncio de hora"},
             {"audioControl", "Control de Audio"},
             {"audioControlDesc", "Sonido Bim y Ruido Blanco"},
             {"welcomeAudio", "Control de Audio: Ajusta el sonido Bim y el ruido blanco"},
             {"theme", "Tema"},
             {"themeCarousel", "Presentación de temas"},
             {"myImages", "Mis imágenes"},
             {"imageBackground", "Fondo Imagen"},
             {"customTheme", "Personalizado"},
             {"screensaverSettings", "Configuraciones del protector de pantalla"},
             {"systemScreensaver", "Protector de pantalla del sistema"},
             {"previewScreensaver", "Vista previa"},
             {"addDesktopWidget", "Widget de escritorio"},
             {"widgetSettings", "Configuraciones del widget"},
             {"desktopCompactRun", "Miniwidget"},
             {"desktopFullscreenRun", "Pantalla completa"},
             {"desktopWindowRun", "Ventana actual"},
             {"antiScreenBurn", "Pantalla anti-quemaduras"},
             {"digitColor", "Color de los dígitos"},
             {"displaySeconds", "Mostrar segundos"},
             {"displayDate", "Mostrar fecha"},
             {"hour24", "24 horas"},
             {"paddingZero", "Rellenar con 0 para horas"},
             {"slogan", "Lema"},
             {"sloganTips", "Cuenta atrás: DaysUntil(yyyy-MM-dd) o DaysUntil(MM-dd)\nPor ejemplo: Navidad en DaysUntil(12-25) días"},
             {"installStep1", "1. Vaya al directorio de instalación y ubique el archivo Tavlen.scr"},
             {"installStep2", "2. Haga clic derecho en el archivo Tavlen.scr y seleccione [Instalar]"},
             {"settings", "Configuraciones"},
             {"language", "Idioma"},
             {"login", "Iniciar sesión"},
             {"logout", "Cerrar sesión"},
             {"loginByWeChat", "Iniciar sesión con WeChat"},
             {"accountSecurity", "Account Security"},
             {"cancel", "Cancelar"},
             {"confirm", "Confirmar"},
             {"save", "Guardar"},
             {"ok", "Aceptar"},
             {"focusShareTomatoUnit", "tomates"},
             {"focusStatisticsRule", "Estadísticas desde 5 min \u00b7 1 tomate por 25 min"},
             {"countdownComplete", "Cuenta regresiva completada"},
             {"chooseVideo", "Elegir video"},
             {"momentTemplateCustomVideo", "Vídeo personalizado"},
             {"addImages", "Añadir imágenes"},
             {"addMomentTooltip", "Agregar un momento importante"},
             {"enterPassword", "Ingresa tu contraseña"},
             {"enterPasswordToDelete", "Introduce tu contraseña para confirmar la eliminación"},
             {"carouselSettings", "Ajustes de presentación"},
             {"enterInstallDir", "Introduzca directorio de instalación"},
             {"alreadyHaveAccount", "¿Ya tienes cuenta?"},
             {"focusLeaderboardLoginHint", "Inicia sesión para ver tu puesto por tomates."},
             {"targetTime", "H. Obj."},
             {"freq", "Frec."},
             {"digitSpacing", "Espaciado díg."},
             {"retryNow", "Reintentar Ahora"},
             {"bimSoundPocketWatch", "Reloj de Bolsillo"},
             {"pickCustomTimeTip", "\U0001f4a1 Después de seleccionar, el reloj comenzará desde esta hora"},
             {"selectCountdownType", "Seleccionar Timer"},
             {"imageUrl", "URL de imagen"},
             {"sloganPlaceholder", "p. ej., Stay hungry, stay foolish"},
             {"hour1", "1 hora"},
             {"hour3", "3 horas"},
             {"hour6", "6 horas"},
             {"videoTooLarge", "El archivo de video no puede superar los 500MB"},
             {"privacyLine2", "Por favor asegúrate de leer y entender los"},
             {"privacyLine3", "para obtener información detallada antes de usar los servicios de Tavlen Flip Clock. Si "
                              "estás de acuerdo, haz clic en \u201cAceptar y continuar\u201d para empezar a usar "
                              "nuestros servicios."},
            },
            {
             {"installStep2", "[Instalar]"},
             {"sloganTips", "\nPor ejemplo:"},
            },
            {
             {"andOtherImages", {"3"}, "3 imágenes"},
             {"countdownLastUsed", {"25 min"}, "Última vez \u00b7 25 min"},
             {"deleteConfirmContent", {"Boda"}, "¿Seguro que deseas eliminar \"Boda\"?\nEsto no se puede deshacer."},
             {"focusCompletedPomodoro", {"4"}, "4 pomodoros completados"},
             {"focusDurationHours", {"3"}, "3 h"},
             {"focusDurationHoursMinutes", {"1", "30"}, "1 h 30 min"},
             {"focusDurationHoursMinutes", {"0", "5"}, "0 h 5 min"},
             {"focusDurationMinutes", {"25"}, "25 min"},
             {"focusDurationSeconds", {"40"}, "40 s"},
             {"focusPomodoroCount", {"1"}, "1 pomodoros"},
             {"focusShareScanPromptBrand", {"Tavlen Flip Clock"}, "Escanea para probar Tavlen Flip Clock"},
             {"focusStatsDays", {"12"}, "12 d"},
             {"focusStatsDurationHours", {"1.5"}, "1.5 h"},
             {"focusStatsRoundNumber", {"3"}, "Ronda 3 completada"},
             {"focusStatsSessionCount", {"1"}, "1 sesiones"},
             {"newVersionAvailable", {"2.1.0"}, "Nueva versión 2.1.0 disponible"},
             {"pickVideoFailed", {"E"}, "Error al seleccionar video: E"},
             {"resendSeconds", {"60"}, "Resend (60s)"},
             {"saveFailed", {"E"}, "Error al guardar: E"},
             {"wendlowFailed", {"2"}, "Fallo al iniciar sesión con WeChat, error 2"},
            },
            {
            "accountEmpty", "accountNotExists", "accountSecurity", "appname", "bind", "bindFailed", "bindPhone",
            "bindSuccess", "changePasswordDesc", "confirmBind", "confirmUnbindWeixin", "currentPassword",
            "editNickname", "enterEmailOrPhone", "focusStatsMinuteUnit", "hidePassword", "hourUnit",
            "inputEmailAndCode", "inputNickname", "inputPhoneAndCode", "inputPhoneNumber", "inputVerificationCode",
            "invalidEmailOrPhone", "invalidPhoneNumber", "keepOneBinding", "local", "loginPassword", "lunar",
            "mintues1", "mintues10", "mintues15", "mintues30", "mintues5", "minuteUnit", "modify", "modifyFailed",
            "nickname", "nicknameEditTip", "nicknameRequired", "nicknameTooLong", "nicknameUpdateFailed",
            "nicknameUpdated", "passwordChanged", "passwordResetSuccess", "phoneAlreadyExists", "profileInfo", "qq",
            "resetPasswordByCodeDesc", "secondUnit", "sendFailed", "sendVerificationCode", "setLoginPasswordHint",
            "setPassword", "setPasswordAndBind", "setPasswordBeforeSensitiveAction",
            "setPasswordBeforeSensitiveActionDesc", "setPasswordDesc", "showPassword", "signupByEmail",
            "signupByPhone", "solar", "unbindEmail", "unbindFailed", "unbindPasswordTip", "unbindPhone",
            "unbindSuccess", "unbindWeixin", "verificationCode", "verificationCodeSent", "web", "wechat",
            },
            {"focusDurationHours", "focusDurationHoursMinutes", "focusDurationMinutes", "focusDurationSeconds",
             "focusStatsDays", "focusStatsDurationHours", "resendSeconds"},
        },
        {"fr", "FR",
            {
             {"appname", "Tavlen Horloge à Lamelles"},
             {"flipClock", "Horloge à lamelles"},
             {"countdown", "Rebours"},
             {"countdownTip", "Rebours"},
             {"countup", "Minut."},
             {"countupTip", "Minuteur"},
             {"targetTimeTip", "Heure cible"},
             {"focus", "Concentration"},
             {"focusBreak", "Pause"},
             {"focusTimedMode", "Concentration classique"},
             {"focusFreeMode", "Concentration libre"},
             {"startFocus", "Démarrer la concentration"},
             {"focusStatsTitle", "Statistiques de concentration"},
             {"focusStatsPomodoros", "Pomodoros"},
             {"focusLeaderboardTitle", "Classement"},
             {"importantMomentTitle", "Moments importants"},
             {"createMoment", "Créer un moment important"},
             {"whiteNoise", "Bruit Blanc"},
             {"bimSound", "Son Bim"},
             {"keepBimTitle", "Conserver le tic-tac"},
             {"hourlyVoiceChime", "Annonces vocales"},
             {"audioControl", "Contrôle Audio"},
             {"audioControlDesc", "Son Bim et Bruit Blanc"},
             {"welcomeAudio", "Contrôle Audio : Définir le son Bim et le bruit blanc"},
             {"theme", "Thème"},
             {"themeCarousel", "Diaporama de thèmes"},
             {"myImages", "Mes images"},
             {"imageBackground", "Fond Image"},
             {"customTheme", "Personnaliser"},
             {"screensaverSettings", "Paramètres de l'écran de veille"},
             {"systemScreensaver", "Écran de veille du système"},
             {"previewScreensaver", "Aperçu"},
             {"addDesktopWidget", "Widget de bureau"},
             {"widgetSettings", "Paramètres du widget"},
             {"desktopCompactRun", "Mini-widget"},
             {"desktopFullscreenRun", "Plein écran"},
             {"desktopWindowRun", "Fenêtre actuelle"},
             {"antiScreenBurn", "Anti-brûlures d'écran"},
             {"digitColor", "Couleur des chiffres"},
             {"displaySeconds", "Afficher les secondes"},
             {"displayDate", "Afficher la date"},
             {"hour24", "24 heures"},
             {"paddingZero", "Ajouter un zéro pour les heures"},
             {"slogan", "Slogan"},
             {"sloganTips", "Décompte: DaysUntil(yyyy-MM-dd) ou DaysUntil(MM-dd)\nPar exemple: Noël dans DaysUntil(12-25) jours"},
             {"installStep1", "1. Allez dans le répertoire d'installation et trouvez le fichier Tavlen.scr"},
             {"installStep2", "2. Faites un clic droit sur le fichier Tavlen.scr et sélectionnez [Installer]"},
             {"settings", "Paramètres"},
             {"language", "Langue"},
             {"login", "Se connecter"},
             {"logout", "Se déconnecter"},
             {"loginByWeChat", "Se connecter avec WeChat"},
             {"accountSecurity", "Account Security"},
             {"cancel", "Annuler"},
             {"confirm", "Confirmer"},
             {"save", "Sauveg."},
             {"ok", "OK"},
             {"focusStatsToday", "Aujourd\u2019hui"},
             {"focusStatisticsRule", "Stats dès 5 min \u00b7 1 tomate par 25 min"},
             {"pickCustomTimeTip", "\U0001f4a1 Après sélection, l'horloge commencera à partir de cette heure"},
             {"targetTime", "H. Cible"},
             {"digitSpacing", "Esp. chiffres"},
             {"freq", "Fréq."},
             {"countdownShowSecondsCompact", "Afficher sec."},
             {"hour1", "1 heure"},
             {"hour3", "3 heures"},
             {"hour6", "6 heures"},
             {"bimSoundChessClock", "Pendule d'Échecs"},
             {"whiteNoiseRaindrops", "Gouttes de Pluie"},
             {"retryNow", "Réessayer Maintenant"},
             {"selectCountdownType", "Choisir Timer"},
             {"focusStatsTodayPomodoros", "Pomodoros du jour"},
             {"focusShareSevenDayTrend", "Tendance tomates sur 7 jours"},
             {"flipClockTexture", "Texture d'horloge à volets"},
             {"momentTitleHint", "ex\u00a0: Nouvel An, anniversaire, fête"},
             {"confirmLogout", "Confirmer la déconnexion ?"},
             {"sloganPlaceholder", "par ex. Stay hungry, stay foolish"},
             {"videoTooLarge", "Le fichier vidéo ne doit pas dépasser 500 Mo"},
             {"privacyAgree", "Accepter et continuer"},
             {"welcomeMoment", "Cliquez ici pour configurer des comptes à rebours pour des moments importants. Les "
                               "vidéos seront lues automatiquement pour marquer l'occasion"},
             {"privacyLine2", "Veuillez vous assurer de lire et comprendre attentivement les"},
             {"privacyLine3", "avant d'utiliser les services de Tavlen Horloge à Lamelles pour obtenir des "
                              "informations détaillées. Si vous acceptez, cliquez sur \u00ab Accepter et continuer "
                              "\u00bb pour commencer à utiliser nos services."},
            },
            {
             {"loginToEnjoyMoreBenefits", "Connectez\u2011vous"},
             {"loginToSyncData", "Connectez\u2011vous"},
             {"privacySdkDesc", "arrière\u2011plan"},
             {"focusLeaderboardLoginHint", "Connectez-vous"},
             {"focusStatsHeroHint", "Continue."},
             {"focusFreeSaveFailed", "Appuyez à nouveau sur Terminer"},
             {"installStep2", "[Installer]"},
             {"welcomeDesktopWidget", "horloge à lamelles"},
             {"privacyLine1", "Tavlen Horloge à Lamelles"},
            },
            {
             {"andOtherImages", {"3"}, "3 images"},
             {"countdownLastUsed", {"25 min"}, "Dernière fois \u00b7 25 min"},
             {"deleteConfirmContent", {"Anniversaire"},
              "Voulez-vous vraiment supprimer \u00ab\u00a0Anniversaire\u00a0\u00bb ?\nCette action est irréversible."},
             {"focusCompletedPomodoro", {"4"}, "4 pomodoros terminés"},
             {"focusDurationHours", {"3"}, "3 h"},
             {"focusDurationHoursMinutes", {"1", "30"}, "1 h 30 min"},
             {"focusDurationHoursMinutes", {"0", "5"}, "0 h 5 min"},
             {"focusDurationMinutes", {"25"}, "25 min"},
             {"focusDurationSeconds", {"40"}, "40 s"},
             {"focusPomodoroCount", {"1"}, "1 pomodoros"},
             {"focusShareScanPromptBrand", {"Tavlen Flip Clock"}, "Scannez pour essayer Tavlen Flip Clock"},
             {"focusStatsDays", {"7"}, "7 j"},
             {"focusStatsDurationHours", {"1.5"}, "1.5 h"},
             {"focusStatsRoundNumber", {"3"}, "Session 3 terminée"},
             {"focusStatsSessionCount", {"1"}, "1 sessions"},
             {"newVersionAvailable", {"2.1.0"}, "2.1.0 disponible"},
             {"pickVideoFailed", {"E"}, "Échec de la sélection vidéo\u00a0: E"},
             {"resendSeconds", {"60"}, "Resend (60s)"},
             {"saveFailed", {"E"}, "Échec de l'enregistrement\u00a0: E"},
             {"wendlowFailed", {"2"}, "Échec de la connexion WeChat, code d'erreur : 2"},
            },
            {
            "accountEmpty", "accountNotExists", "accountSecurity", "bind", "bindFailed", "bindPhone", "bindSuccess",
            "changePasswordDesc", "confirmBind", "confirmUnbindWeixin", "currentPassword", "editNickname", "email",
            "enterEmailOrPhone", "focusStatsMinuteUnit", "hidePassword", "hourUnit", "inputEmailAndCode",
            "inputNickname", "inputPhoneAndCode", "inputPhoneNumber", "inputVerificationCode", "invalidEmailOrPhone",
            "invalidPhoneNumber", "keepOneBinding", "local", "loginPassword", "mintues1", "mintues10", "mintues15",
            "mintues30", "mintues5", "minuteUnit", "modify", "modifyFailed", "momentTemplateConcert", "nickname",
            "nicknameEditTip", "nicknameRequired", "nicknameTooLong", "nicknameUpdateFailed", "nicknameUpdated",
            "options", "passwordChanged", "passwordResetSuccess", "pause", "phoneAlreadyExists",
            "portraitOrientation", "profileInfo", "qq", "resetPasswordByCodeDesc", "secondUnit", "sendFailed",
            "sendVerificationCode", "setLoginPasswordHint", "setPassword", "setPasswordAndBind",
            "setPasswordBeforeSensitiveAction", "setPasswordBeforeSensitiveActionDesc", "setPasswordDesc",
            "showPassword", "signupByEmail", "signupByPhone", "slogan", "unbindEmail", "unbindFailed",
            "unbindPasswordTip", "unbindPhone", "unbindSuccess", "unbindWeixin", "verificationCode",
            "verificationCodeSent", "version", "voiceMandarin", "web", "wechat", "whiteNoiseNature",
            },
            {"andOtherImages", "focusDurationHours", "focusDurationHoursMinutes", "focusDurationMinutes",
             "focusDurationSeconds", "focusStatsDurationHours", "focusStatsSessionCount", "resendSeconds"},
        },
        {"pt", "PT",
            {
             {"appname", "Tavlen Flip Clock"},
             {"flipClock", "Relógio Flip"},
             {"countdown", "Contagem"},
             {"countdownTip", "Regressiva"},
             {"countup", "Temp."},
             {"countupTip", "Temporizador"},
             {"targetTimeTip", "Alvo"},
             {"focus", "Foco"},
             {"focusBreak", "Pausa"},
             {"focusTimedMode", "Foco clássico"},
             {"focusFreeMode", "Foco livre"},
             {"startFocus", "Iniciar foco"},
             {"focusStatsTitle", "Estatísticas de foco"},
             {"focusStatsPomodoros", "Pomodoros"},
             {"focusLeaderboardTitle", "Ranking"},
             {"importantMomentTitle", "Momentos importantes"},
             {"createMoment", "Criar momento importante"},
             {"whiteNoise", "Ruído Branco"},
             {"bimSound", "Som do tic"},
             {"keepBimTitle", "Manter som do tique-taque"},
             {"hourlyVoiceChime", "Anúncio de hora"},
             {"audioControl", "Controle de Áudio"},
             {"audioControlDesc", "Som do tic e Ruído Branco"},
             {"welcomeAudio", "Controle de Áudio: Definir som Bim e ruído branco"},
             {"theme", "Tema"},
             {"themeCarousel", "Apresentação de temas"},
             {"myImages", "As minhas imagens"},
             {"imageBackground", "Fundo Imagem"},
             {"customTheme", "Personalizar"},
             {"screensaverSettings", "Configurações do protetor de tela"},
             {"systemScreensaver", "Protetor de tela do sistema"},
             {"previewScreensaver", "Pré-visualizar"},
             {"addDesktopWidget", "Widget de área de trabalho"},
             {"widgetSettings", "Configurações do widget"},
             {"desktopCompactRun", "Mini widget"},
             {"desktopFullscreenRun", "Ecrã inteiro"},
             {"desktopWindowRun", "Janela atual"},
             {"antiScreenBurn", "Anti queima de tela"},
             {"digitColor", "Cor dos números"},
             {"displaySeconds", "Exibir segundos"},
             {"displayDate", "Exibir data"},
             {"hour24", "24 horas"},
             {"paddingZero", "Adicionar 0 para horas"},
             {"slogan", "Slogan"},
             {"sloganTips", "Contagem: DaysUntil(yyyy-MM-dd) ou DaysUntil(MM-dd)\nPor exemplo: Natal em DaysUntil(12-25) dias"},
             {"installStep1", "1. Vá para o diretório de instalação e localize o arquivo Tavlen.scr"},
             {"installStep2", "2. Clique com o botão direito no arquivo Tavlen.scr e selecione [Instalar]"},
             {"settings", "Configurações"},
             {"language", "Idioma"},
             {"login", "Entrar"},
             {"logout", "Sair"},
             {"loginByWeChat", "Entrar com WeChat"},
             {"accountSecurity", "Account Security"},
             {"cancel", "Cancelar"},
             {"confirm", "Confirmar"},
             {"save", "Salvar"},
             {"ok", "Ok"},
             {"focusStatisticsRule", "Estatísticas a partir de 5 min \u00b7 1 tomate por 25 min"},
             {"pickCustomTimeTip", "\U0001f4a1 Após selecionar, o relógio começará a partir deste horário"},
             {"defaultMomentEditableTip", "Momento importante integrado: o titulo, a hora, o video de fundo e a regra "
                                          "de repeticao sao fixos, mas os efeitos visuais ainda podem ser ajustados e "
                                          "guardados."},
             {"videoTooLarge", "O arquivo de vídeo não pode exceder 500MB"},
             {"privacyLine2", "Por favor, certifique-se de ler e entender a"},
             {"privacyLine3", "antes de usar os serviços do Tavlen Flip Clock para obter informações detalhadas. Se "
                              "você concordar, clique em \u201cConcordo e Continuar\u201d para começar a usar nossos "
                              "serviços."},
             {"focusLeaderboardLoginHint", "Inicia sessão para ver a tua posição por tomates."},
             {"focusShareEmptyTip", "Conclui primeiro uma sessão de foco válida para partilhar os resultados."},
             {"focusFreeSaveFailed", "Não foi possível guardar. O temporizador continua. Toca novamente em Terminar."},
             {"focusStatsHeroHint", "Continua. O foco torna o progresso visível."},
             {"secondUnit", "seg"},
             {"selectCountdownType", "Escolher Timer"},
             {"bimSoundKitchenTimer", "Timer de Cozinha"},
             {"showCurrentTime", "Mostrar hora no modo timer"},
             {"sloganPlaceholder", "por ex. Stay hungry, stay foolish"},
             {"localImagesDescription", "Escolha fotos ou ficheiros deste dispositivo"},
             {"carouselSettings", "Definições da apresentação"},
             {"focusShareSaveImage", "Guardar imagem"},
             {"focusShareButton", "Partilhar"},
             {"focusFreeTooShort", "Menos de 5 minutos, não registado"},
             {"audioControlSubtitle", "Gerir o som do relógio e o ruído branco para concentração"},
             {"momentQuoteTravel", "Próxima paragem: um mundo maior"},
             {"focusLeaderboardSelf", "A minha posição"},
             {"momentMyMomentsTitle", "Os meus momentos importantes"},
             {"signupSuccess", "Cadastro bem-sucedido"},
             {"userDefaultName", "Usuário"},
             {"voiceGender", "Gênero da voz"},
             {"pleaseLoginFirst", "Faça login primeiro"},
             {"loginSuccess", "Login bem-sucedido"},
            },
            {
             {"privacyLine1", "Obrigado por usar o Tavlen Flip Clock."},
             {"screensaverNotInstalled", "protetor de ecrã"},
             {"installStep2", "[Instalar]"},
             {"privacySdkDesc", "\u2011"},
             {"privacySdkDesc", "\u2013"},
             {"privacySdkDesc", "\u201c"},
             {"privacySdkBackground", "\u201c"},
             {"sloganTips", "\nPor exemplo:"},
            },
            {
             {"andOtherImages", {"3"}, "3 imagens"},
             {"countdownLastUsed", {"25 min"}, "Última vez \u00b7 25 min"},
             {"deleteConfirmContent", {"Natal"},
              "Tem certeza de que deseja excluir \"Natal\"?\nEsta ação não pode ser desfeita."},
             {"focusCompletedPomodoro", {"4"}, "4 pomodoros concluídos"},
             {"focusDurationHours", {"3"}, "3 h"},
             {"focusDurationHoursMinutes", {"2", "5"}, "2 h 5 min"},
             {"focusDurationHoursMinutes", {"0", "5"}, "0 h 5 min"},
             {"focusDurationMinutes", {"25"}, "25 min"},
             {"focusDurationSeconds", {"40"}, "40 s"},
             {"focusPomodoroCount", {"1"}, "1 pomodoros"},
             {"focusShareScanPromptBrand", {"Tavlen Flip Clock"}, "Digitaliza para experimentar Tavlen Flip Clock"},
             {"focusStatsDays", {"12"}, "12 d"},
             {"focusStatsDurationHours", {"1.5"}, "1.5 h"},
             {"focusStatsRoundNumber", {"3"}, "Ronda 3 concluída"},
             {"focusStatsSessionCount", {"1"}, "1 sessões"},
             {"newVersionAvailable", {"2.1.0"}, "2.1.0 disponível"},
             {"pickVideoFailed", {"E"}, "Falha ao escolher vídeo: E"},
             {"resendSeconds", {"42"}, "Resend (42s)"},
             {"saveFailed", {"E"}, "Falha ao salvar: E"},
             {"wendlowFailed", {"2"}, "Falha ao entrar com WeChat, código de erro: 2"},
            },
            {
            "accountEmpty", "accountNotExists", "accountSecurity", "appname", "bind", "bindFailed", "bindPhone",
            "bindSuccess", "changePasswordDesc", "confirmBind", "confirmUnbindWeixin", "currentPassword",
            "desktopCompactRun", "editNickname", "email", "enterEmailOrPhone", "focusStatsMinuteUnit",
            "hidePassword", "hourUnit", "inputEmailAndCode", "inputNickname", "inputPhoneAndCode",
            "inputPhoneNumber", "inputVerificationCode", "invalidEmailOrPhone", "invalidPhoneNumber",
            "keepOneBinding", "local", "loginPassword", "lunar", "mintues1", "mintues10", "mintues15", "mintues30",
            "mintues5", "minuteUnit", "modify", "modifyFailed", "nickname", "nicknameEditTip", "nicknameRequired",
            "nicknameTooLong", "nicknameUpdateFailed", "nicknameUpdated", "ok", "passwordChanged",
            "passwordResetSuccess", "phoneAlreadyExists", "profileInfo", "qq", "resetPasswordByCodeDesc",
            "sendFailed", "sendVerificationCode", "setLoginPasswordHint", "setPassword", "setPasswordAndBind",
            "setPasswordBeforeSensitiveAction", "setPasswordBeforeSensitiveActionDesc", "setPasswordDesc",
            "showPassword", "signupByEmail", "signupByPhone", "slogan", "solar", "unbindEmail", "unbindFailed",
            "unbindPasswordTip", "unbindPhone", "unbindSuccess", "unbindWeixin", "verificationCode",
            "verificationCodeSent", "web", "wechat",
            },
            {"focusDurationHours", "focusDurationHoursMinutes", "focusDurationMinutes", "focusDurationSeconds",
             "focusStatsDays", "focusStatsDurationHours", "resendSeconds"},
        },
        {"ja", "JP",
            {
             {"appname", "Tavlen フリップクロック"},
             {"flipClock", "フリップクロック"},
             {"countdown", "カウントダウン"},
             {"countdownTip", "カウントダウン"},
             {"countup", "タイマー"},
             {"countupTip", "タイマー"},
             {"targetTimeTip", "目標時刻"},
             {"focus", "集中"},
             {"focusBreak", "休憩"},
             {"focusTimedMode", "クラシック集中"},
             {"focusFreeMode", "フリー集中"},
             {"startFocus", "集中を開始"},
             {"focusStatsTitle", "集中統計"},
             {"focusStatsPomodoros", "累計ポモドーロ"},
             {"focusLeaderboardTitle", "ポモドーロランキング"},
             {"importantMomentTitle", "重要な瞬間"},
             {"createMoment", "重要な瞬間を作成"},
             {"whiteNoise", "ホワイトノイズ"},
             {"bimSound", "チクタク音"},
             {"keepBimTitle", "秒針の音を残す"},
             {"hourlyVoiceChime", "毎時音声チャイム"},
             {"audioControl", "オーディオコントロール"},
             {"audioControlDesc", "チクタク音とホワイトノイズ"},
             {"welcomeAudio", "オーディオコントロール：チクタク音とホワイトノイズを設定"},
             {"theme", "テーマ"},
             {"themeCarousel", "テーマスライドショー"},
             {"myImages", "マイ画像"},
             {"imageBackground", "画像背景"},
             {"customTheme", "カスタム"},
             {"screensaverSettings", "スクリーンセーバー設定"},
             {"systemScreensaver", "システムスクリーンセーバー"},
             {"previewScreensaver", "プレビュー"},
             {"addDesktopWidget", "デスクトップウィジェット"},
             {"widgetSettings", "ウィジェット設定"},
             {"desktopCompactRun", "ミニウィジェット"},
             {"desktopFullscreenRun", "全画面"},
             {"desktopWindowRun", "現在のウィンドウ"},
             {"antiScreenBurn", "焼き付き防止"},
             {"digitColor", "数字の色"},
             {"displaySeconds", "秒を表示"},
             {"displayDate", "日付を表示"},
             {"hour24", "24時間表示"},
             {"paddingZero", "時間が1桁の場合0を追加"},
             {"slogan", "スローガン"},
             {"sloganTips", "カウントダウン日数：DaysUntil(yyyy-MM-dd) または DaysUntil(MM-dd)\n例：クリスマスまで DaysUntil(12-25) 日"},
             {"installStep1", "1. インストールディレクトリに移動し、Tavlen.scr ファイルを見つけます"},
             {"installStep2", "2. Tavlen.scr ファイルを右クリックし、[インストール]を選択します"},
             {"settings", "設定"},
             {"language", "言語"},
             {"login", "ログイン"},
             {"logout", "ログアウト"},
             {"loginByWeChat", "WeChatでログイン"},
             {"accountSecurity", "Account Security"},
             {"cancel", "キャンセル"},
             {"confirm", "確認"},
             {"save", "保存"},
             {"ok", "OK"},
             {"videoTooLarge", "動画ファイルは500MBを超えられません"},
             {"hourUnit", "時"},
             {"whiteNoiseOff", "ホワイトノイズ オフ"},
             {"focusShareSevenDayTrend", "直近 7 日間のポモドーロ推移"},
             {"bimSoundFlipClock", "フリップ時計"},
             {"pickCustomTimeTip", "\U0001f4a1 選択後、時計はこの時間から進みます"},
             {"sloganPlaceholder", "例：Stay hungry, stay foolish"},
             {"keepTaskbar", "タスクバーアイコンを保持（ウィンドウがキャプチャ可能）"},
             {"passwordLengthError", "パスワードは6〜16文字です"},
             {"passwordEmpty", "パスワードを入力してください"},
             {"emailEmpty", "メールアドレスを入力してください"},
             {"invalidEmail", "有効なメールアドレスを入力してください"},
             {"focusStatsEntrySubtitle", "日別・週別の集中傾向を見る"},
             {"momentQuoteLaunch", "アイデアを形にして、新しい物語を始めよう"},
             {"loginRegister", "ログイン/登録"},
             {"alreadyHaveAccount", "すでにアカウントをお持ちの方"},
             {"bindWeChat", "WeChatを連携"},
             {"imageUrl", "画像URL"},
            },
            {
             {"welcomeSystemScreen", "ここをクリックして、"},
             {"welcomePreviewScreen", "ここをクリックして、"},
             {"welcomeCountdown", "ここをタップして、"},
             {"carouselImagesRule", "「画像背景」"},
             {"carouselNeedsTwoImages", "「画像背景」"},
             {"removeFromImageBackground", "「画像背景」"},
             {"installStep2", "[インストール]"},
             {"privacyLine1", "お客様"},
             {"noMomentSubtitle", "、+ を"},
             {"sloganTips", "\n例："},
            },
            {
             {"andOtherImages", {"3"}, "他3個の画像"},
             {"countdownLastUsed", {"25 分"}, "前回 \u00b7 25 分"},
             {"deleteConfirmContent", {"誕生日"}, "「誕生日」を削除しますか？\n削除後は元に戻せません。"},
             {"focusCompletedPomodoro", {"4"}, "4 ポモドーロを完了"},
             {"focusDurationHours", {"3"}, "3 時間"},
             {"focusDurationHoursMinutes", {"1", "30"}, "1 時間 30 分"},
             {"focusDurationMinutes", {"25"}, "25 分"},
             {"focusDurationSeconds", {"40"}, "40 秒"},
             {"focusPomodoroCount", {"1"}, "1 ポモドーロ"},
             {"focusShareScanPromptBrand", {"Tavlen フリップクロック"}, "スキャンして Tavlen フリップクロック を試す"},
             {"focusStatsDays", {"12"}, "12 日"},
             {"focusStatsDurationHours", {"1.5"}, "1.5 時間"},
             {"focusStatsRoundNumber", {"2"}, "第 2 ラウンド完了"},
             {"focusStatsSessionCount", {"1"}, "1 回"},
             {"newVersionAvailable", {"2.1.0"}, "2.1.0 が利用可能"},
             {"pickVideoFailed", {"E"}, "動画選択に失敗: E"},
             {"resendSeconds", {"60"}, "Resend (60s)"},
             {"saveFailed", {"E"}, "保存に失敗: E"},
             {"wendlowFailed", {"2"}, "WeChatログイン失敗、エラーコード: 2"},
            },
            withAccountTexts({}),
            {"resendSeconds"},
        },
        {"nl", "NL",
            {
             {"appname", "Tavlen Flip Clock"},
             {"flipClock", "Flip Clock"},
             {"countdown", "Aftellen"},
             {"countdownTip", "Aftellen"},
             {"countup", "Timer"},
             {"countupTip", "Timer"},
             {"targetTimeTip", "Doeltijd"},
             {"focus", "Focus"},
             {"focusBreak", "Pauze"},
             {"focusTimedMode", "Klassieke focus"},
             {"focusFreeMode", "Vrije focus"},
             {"startFocus", "Focus starten"},
             {"focusStatsTitle", "Focusstatistieken"},
             {"focusStatsPomodoros", "Pomodoro's"},
             {"focusLeaderboardTitle", "Ranglijst"},
             {"importantMomentTitle", "Belangrijke momenten"},
             {"createMoment", "Belangrijk moment maken"},
             {"whiteNoise", "Witte Ruis"},
             {"bimSound", "Bim-geluid"},
             {"keepBimTitle", "Tiktak-geluid behouden"},
             {"hourlyVoiceChime", "Uurlijkse stemklok"},
             {"audioControl", "Audiobediening"},
             {"audioControlDesc", "Bim-geluid en Witte Ruis"},
             {"welcomeAudio", "Audiobediening: Stel Bim-geluid en witte ruis in"},
             {"theme", "Thema"},
             {"themeCarousel", "Thema-diavoorstelling"},
             {"myImages", "Mijn afbeeldingen"},
             {"imageBackground", "Achtergrond"},
             {"customTheme", "Aangepast"},
             {"screensaverSettings", "Screensaver-instellingen"},
             {"systemScreensaver", "Systeemscreensaver"},
             {"previewScreensaver", "Voorbeeld"},
             {"addDesktopWidget", "Desktopwidget"},
             {"widgetSettings", "Widgetinstellingen"},
             {"desktopCompactRun", "Mini-widget"},
             {"desktopFullscreenRun", "Volledig scherm"},
             {"desktopWindowRun", "Huidig venster"},
             {"antiScreenBurn", "Anti-inbranden"},
             {"digitColor", "Cijferkleur"},
             {"displaySeconds", "Toon seconden"},
             {"displayDate", "Toon datum"},
             {"hour24", "24-uurs"},
             {"paddingZero", "Nul voor uren toevoegen"},
             {"slogan", "Slogan"},
             {"sloganTips", "Aftellen: DaysUntil(yyyy-MM-dd) of DaysUntil(MM-dd)\nBijvoorbeeld: Kerstmis over DaysUntil(12-25) dagen"},
             {"installStep1", "1. Ga naar de installatiemap en zoek het Tavlen.scr bestand"},
             {"installStep2", "2. Klik met de rechtermuisknop op het Tavlen.scr bestand en selecteer [Installeren]"},
             {"settings", "Instellingen"},
             {"language", "Taal"},
             {"login", "Inloggen"},
             {"logout", "Uitloggen"},
             {"loginByWeChat", "Inloggen met WeChat"},
             {"accountSecurity", "Account Security"},
             {"cancel", "Annuleren"},
             {"confirm", "Bevestigen"},
             {"save", "Opslaan"},
             {"ok", "Oké"},
             {"hourUnit", "u"},
             {"minuteUnit", "min"},
             {"secondUnit", "s"},
             {"hour1", "1 uur"},
             {"hour6", "6 uur"},
             {"end", "Beëindigen"},
             {"whiteNoiseCafe", "Café"},
             {"bimSoundGrandfatherClock", "Staande Klok"},
             {"retryNow", "Nu Opnieuw Proberen"},
             {"privacyAgree", "Akkoord & Doorgaan"},
             {"agreement", "Overeenkomst"},
             {"and", "en"},
             {"privacy", "Privacy"},
             {"welcomePreviewScreen", "Klik hier om nu de screensaver te starten"},
             {"pickCustomTimeTip", "\U0001f4a1 Na selectie loopt de klok vanaf deze tijd"},
            },
            {
             {"privacyLine1", "Tavlen Flip Clock"},
             {"privacyLine3", "\u201cAkkoord & Doorgaan\u201d"},
             {"privacySdkDesc", "\u2011"},
             {"privacySdkDesc", "20\u201330"},
             {"privacySdkDesc", "SDK\u2019s"},
             {"privacySdkBackground", "\u201c"},
             {"installStep1", "het Tavlen.scr bestand"},
             {"installStep2", "[Installeren]"},
             {"focusStatisticsRule", "1 tomaat per 25 min"},
             {"focusLeaderboardLoginHint", "tomatenrang"},
             {"screensaverNotInstalled", "schermbeveiliging"},
             {"carouselAllThemes", "thema\u2019s"},
             {"focusStatsPomodoros", "Pomodoro's"},
             {"sloganTips", "\nBijvoorbeeld:"},
            },
            {
             {"andOtherImages", {"3"}, "3 afbeeldingen"},
             {"countdownLastUsed", {"25 min"}, "Laatst \u00b7 25 min"},
             {"deleteConfirmContent", {"Examen"},
              "Weet je zeker dat je \"Examen\" wilt verwijderen?\nDit kan niet ongedaan worden gemaakt."},
             {"focusCompletedPomodoro", {"4"}, "4 pomodoro's voltooid"},
             {"focusDurationHours", {"1"}, "1 h"},
             {"focusDurationHoursMinutes", {"2", "15"}, "2 h 15 min"},
             {"focusPomodoroCount", {"1"}, "1 pomodoro's"},
             {"focusShareScanPromptBrand", {"Tavlen Flip Clock"}, "Scan om Tavlen Flip Clock te proberen"},
             {"focusStatsRoundNumber", {"3"}, "Ronde 3 voltooid"},
             {"focusStatsSessionCount", {"1"}, "1 sessies"},
             {"newVersionAvailable", {"2.1.0"}, "2.1.0 beschikbaar"},
             {"pickVideoFailed", {"E"}, "Video kiezen mislukt: E"},
             {"resendSeconds", {"60"}, "Resend (60s)"},
             {"saveFailed", {"E"}, "Opslaan mislukt: E"},
             {"wendlowFailed", {"2"}, "WeChat-inloggen mislukt, foutcode: 2"},
            },
            withAccountTexts({
            "appname", "bimSoundStopwatch", "countup", "countupTip", "faq", "flipClock", "focus",
            "focusLeaderboardThisWeek", "focusPreset", "focusSharePlatformSupport", "focusStatsByWeek",
            "focusStatsMinuteUnit", "homepage", "interval", "mintues1", "mintues10", "mintues15", "mintues30",
            "mintues5", "minuteUnit", "momentTemplateConcert", "privacy", "secondUnit", "slogan", "web",
            }),
            {"focusDurationHours", "focusDurationHoursMinutes", "focusDurationMinutes", "focusDurationSeconds",
             "focusStatsDays", "focusStatsDurationHours", "resendSeconds"},
        },
        // countdownTip and countupTip are vocalised with each shadda stored before
        // the vowel of its letter (not normalisation form C): escaped to show the order.
        {"ar", "SA",
            {
             {"appname", "Tavlen Flip Clock"},
             {"flipClock", "ساعة مقلوبة"},
             {"countdown", "توقيت"},
             {"countdownTip", "ٱل\u0652ع\u064eد\u0651\u064f ٱلت\u0651\u064eن\u064eاز\u064fل\u0650ي\u0651"},
             {"countup", "عد تصاعدي"},
             {"countupTip", "ٱل\u0652م\u064fؤ\u064eق\u0651\u0650ت"},
             {"targetTimeTip", "الوقت المستهدف"},
             {"focus", "تركيز"},
             {"focusBreak", "استراحة"},
             {"focusTimedMode", "التركيز الكلاسيكي"},
             {"focusFreeMode", "تركيز حر"},
             {"startFocus", "بدء التركيز"},
             {"focusStatsTitle", "إحصاءات التركيز"},
             {"focusStatsPomodoros", "البومودورو"},
             {"focusLeaderboardTitle", "الترتيب"},
             {"importantMomentTitle", "لحظات مهمة"},
             {"createMoment", "إنشاء لحظة مهمة"},
             {"whiteNoise", "الضوضاء البيضاء"},
             {"bimSound", "صوت التكتكة"},
             {"keepBimTitle", "الاحتفاظ بصوت العقرب"},
             {"hourlyVoiceChime", "رنين صوتي كل ساعة"},
             {"audioControl", "التحكم بالصوت"},
             {"audioControlDesc", "صوت التكتكة والضوضاء البيضاء"},
             {"welcomeAudio", "التحكم بالصوت: ضبط صوت التكتكة والضوضاء البيضاء"},
             {"theme", "الموضوع"},
             {"themeCarousel", "عرض السمات"},
             {"myImages", "صوري"},
             {"imageBackground", "خلفية الصورة"},
             {"customTheme", "تخصيص"},
             {"screensaverSettings", "إعدادات شاشة التوقف"},
             {"systemScreensaver", "شاشة التوقف الخاصة بالنظام"},
             {"previewScreensaver", "معاينة"},
             {"addDesktopWidget", "إضافة أداة إلى سطح المكتب"},
             {"widgetSettings", "إعدادات الأداة"},
             {"desktopCompactRun", "أداة مصغّرة"},
             {"desktopFullscreenRun", "ملء الشاشة"},
             {"desktopWindowRun", "النافذة الحالية"},
             {"antiScreenBurn", "مكافحة احتراق الشاشة"},
             {"digitColor", "لون الرقم"},
             {"displaySeconds", "عرض الثواني"},
             {"displayDate", "عرض التاريخ"},
             {"hour24", "24 ساعة"},
             {"paddingZero", "إضافة صفر للساعات"},
             {"slogan", "الشعار"},
             {"sloganTips", "العد التنازلي: DaysUntil(yyyy-MM-dd) أو DaysUntil(MM-dd)\nمثال: عيد الميلاد بعد DaysUntil(12-25) يومًا"},
             {"installStep1", "1. اذهب إلى مجلد التثبيت وابحث عن ملف Tavlen.scr"},
             {"installStep2", "2. انقر بزر الماوس الأيمن على ملف Tavlen.scr واختر [تثبيت]"},
             {"settings", "الإعدادات"},
             {"language", "اللغة"},
             {"login", "تسجيل الدخول"},
             {"logout", "تسجيل الخروج"},
             {"loginByWeChat", "تسجيل الدخول باستخدام WeChat"},
             {"accountSecurity", "Account Security"},
             {"cancel", "إلغاء"},
             {"confirm", "تأكيد"},
             {"save", "حفظ"},
             {"ok", "موافق"},
             {"hourUnit", "س"},
             {"minuteUnit", "د"},
             {"focusStatsMinuteUnit", "د"},
             {"secondUnit", "ث"},
             {"hour1", "1 ساعة"},
             {"hour3", "3 ساعات"},
             {"hour6", "6 ساعات"},
             {"mintues1", "1 دقيقة"},
             {"mintues5", "5 دقائق"},
             {"mintues10", "10 دقائق"},
             {"mintues15", "15 دقيقة"},
             {"mintues30", "30 دقيقة"},
             {"bimSoundFlipClock", "ساعة قلابة"},
             {"enterEmail", "يرجى إدخال بريدك الإلكتروني"},
             {"passwordLengthError", "طول كلمة المرور 6-16 حرفًا"},
             {"videoTooLarge", "حجم ملف الفيديو لا يمكن أن يتجاوز 500 ميجابايت"},
             {"sloganPlaceholder", "مثال: Stay hungry, stay foolish"},
             {"pickCustomTimeTip", "\U0001f4a1 بعد الاختيار، ستبدأ الساعة من هذا الوقت"},
             {"privacyAgree", "موافقة ومتابعة"},
            },
            {
             {"privacyLine1", "Tavlen Flip Clock"},
             {"privacyLine2", "Tavlen Flip Clock"},
             {"privacyLine3", "\"موافقة ومتابعة\""},
             {"installStep2", "[تثبيت]"},
             {"welcomeCountdown", "اضغط"},
             {"welcomeSettings", "انقر"},
             {"focusStatisticsRule", " \u00b7 "},
             {"bindWeChat", "WeChat"},
             {"sloganTips", "\nمثال: "},
            },
            {
             {"andOtherImages", {"3"}, "3 صور"},
             {"countdownLastUsed", {"25 دقيقة"}, "آخر استخدام \u00b7 25 دقيقة"},
             {"deleteConfirmContent", {"عيد ميلاد"}, "هل أنت متأكد أنك تريد حذف \"عيد ميلاد\"؟\nلا يمكن التراجع عن هذا الإجراء."},
             {"focusCompletedPomodoro", {"4"}, "اكتملت 4 بومودورو"},
             {"focusDurationHours", {"3"}, "3 ساعة"},
             {"focusDurationHoursMinutes", {"1", "30"}, "1 ساعة 30 دقيقة"},
             {"focusDurationMinutes", {"25"}, "25 دقيقة"},
             {"focusDurationSeconds", {"40"}, "40 ثانية"},
             {"focusPomodoroCount", {"1"}, "1 بومودورو"},
             {"focusShareScanPromptBrand", {"Tavlen Flip Clock"}, "امسح لتجربة Tavlen Flip Clock"},
             {"focusStatsDays", {"7"}, "7 يوم"},
             {"focusStatsDays", {"2"}, "2 يوم"},
             {"focusStatsDurationHours", {"2.5"}, "2.5 h"},
             {"focusStatsRoundNumber", {"3"}, "اكتملت الجولة 3"},
             {"focusStatsSessionCount", {"1"}, "1 جلسات"},
             {"newVersionAvailable", {"2.1.0"}, "الإصدار 2.1.0 متاح"},
             {"pickVideoFailed", {"E"}, "فشل اختيار الفيديو: E"},
             {"resendSeconds", {"60"}, "Resend (60s)"},
             {"saveFailed", {"E"}, "فشل الحفظ: E"},
             {"wendlowFailed", {"2"}, "فشل تسجيل الدخول باستخدام WeChat، رمز الخطأ: 2"},
            },
            withAccountTexts({"appname"}),
            {"focusStatsDurationHours", "resendSeconds"},
        },
    };
    return all;
}
// clang-format on

std::string nameOf(const Catalogue &c) { return std::string(c.language) + "_" + c.country; }

intl::Key keyOf(const char *name)
{
    const auto key = intl::keyFromName(QString::fromLatin1(name));
    EXPECT_TRUE(key.has_value()) << name;
    return key.value_or(intl::Key(0));
}

QString textOf(const char *key, const std::vector<QString> &args = {}) { return intl::lookupMessage(keyOf(key), args); }

// Every text of the active catalogue (or only those that differ from English),
// with distinct argument texts that hold
// what must pass through untouched: quotes, braces, a Qt placeholder, a line
// break and a minus sign.
struct Entry {
    intl::Key key;
    std::vector<QString> args;
    QString text;
};

std::vector<Entry> everyText(bool ownTextsOnly = false)
{
    std::vector<Entry> out;
    for (int i = 0; i < intl::kKeyCount; ++i) {
        Entry e{intl::Key(i), {}, {}};
        for (int a = 0; a < intl::argumentCount(e.key); ++a)
            e.args.push_back(QStringLiteral("<\"{name}\" %1\n-%2>").arg(a));
        e.text = intl::lookupMessage(e.key, e.args);
        if (!ownTextsOnly || e.text != intl::englishText(e.key, e.args))
            out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

class FurtherCatalogueTest : public IntlTest, public ::testing::WithParamInterface<Catalogue> {
protected:
    void SetUp() override
    {
        IntlTest::SetUp();
        S::load(locale(GetParam().language, GetParam().country));
        ASSERT_EQ(intl::resolvedCatalogueName().toStdString(), nameOf(GetParam()));
    }
};

TEST_P(FurtherCatalogueTest, CarriesEveryKeyWithEachArgumentOnce)
{
    const intl::MessageLookup *catalogue = intl::registeredCatalogue(QString::fromStdString(nameOf(GetParam())));
    ASSERT_NE(catalogue, nullptr);
    for (const Entry &e : everyText()) {
        const std::string key = intl::keyName(e.key).toStdString();
        EXPECT_TRUE(catalogue->hasEntry(e.key)) << key;
        EXPECT_FALSE(e.text.isEmpty()) << key;
        for (const QString &arg : e.args)
            EXPECT_EQ(e.text.count(arg), 1) << key << ": " << bytes(e.text);
    }
}

TEST_P(FurtherCatalogueTest, HoldsTheTextsItsLanguageFixes)
{
    for (const Fixed &f : GetParam().texts)
        EXPECT_EQ(bytes(textOf(f.key)), f.text) << f.key;
    for (const Fixed &f : GetParam().parts)
        EXPECT_TRUE(textOf(f.key).contains(QString::fromUtf8(f.text))) << f.key << ": " << bytes(textOf(f.key));
}

TEST_P(FurtherCatalogueTest, JoinsArgumentsIntoItsOwnPieces)
{
    for (const Applied &a : GetParam().applied)
        EXPECT_EQ(bytes(textOf(a.key, a.args)), a.text) << a.key;
}

TEST_P(FurtherCatalogueTest, KeepsEnglishOnlyForTheListedKeys)
{
    // Anything else equal to English would be a text left untranslated (the
    // display-protection texts included: no screen falls back to English).
    QStringList same;
    for (const char *k : GetParam().englishEqual)
        same << QString::fromLatin1(k);
    for (const char *k : GetParam().alsoEnglish)
        same << QString::fromLatin1(k);
    for (const Entry &e : everyText()) {
        const QString key = intl::keyName(e.key);
        const QString english = intl::englishText(e.key, e.args);
        if (same.contains(key))
            EXPECT_EQ(bytes(e.text), bytes(english)) << key.toStdString();
        else
            EXPECT_NE(bytes(e.text), bytes(english)) << key.toStdString();
    }
}

// Web address prefixes are typed as written: a text that names "http://" or
// "https://" in English names them the same way.
TEST_P(FurtherCatalogueTest, SpellsWebAddressPrefixesAsEnglishDoes)
{
    static const QRegularExpression prefix(QStringLiteral("https?://"));
    for (const Entry &e : everyText()) {
        const QString english = intl::englishText(e.key, e.args);
        for (auto it = prefix.globalMatch(english); it.hasNext();) {
            const QString p = it.next().captured();
            EXPECT_EQ(e.text.count(p), english.count(p)) << intl::keyName(e.key).toStdString() << ": " << bytes(e.text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FurtherCatalogueTest, ::testing::ValuesIn(catalogues()),
                         [](const ::testing::TestParamInfo<Catalogue> &info) { return nameOf(info.param); });

// Checked over the language's own texts (those left in English follow English).
TEST_F(IntlTest, FurtherCataloguesKeepTheirTypography)
{
    S::load(locale("es", "ES"));
    for (const Entry &e : everyText(true)) {
        // Each question opens with its own inverted mark; no exclamation marks.
        int open = 0;
        for (QChar c : e.text) {
            if (c == QChar(0x00BF))
                ++open;
            else if (c == QLatin1Char('?'))
                EXPECT_GT(open--, 0) << "es " << intl::keyName(e.key).toStdString() << ": " << bytes(e.text);
        }
        EXPECT_EQ(open, 0) << "es " << intl::keyName(e.key).toStdString();
        EXPECT_FALSE(e.text.contains(QLatin1Char('!'))) << "es " << intl::keyName(e.key).toStdString();
    }

    S::load(locale("fr", "FR"));
    for (const Entry &e : everyText(true)) {
        // One apostrophe form per text.
        EXPECT_FALSE(e.text.contains(QLatin1Char('\'')) && e.text.contains(QChar(0x2019)))
            << "fr " << intl::keyName(e.key).toStdString() << ": " << bytes(e.text);
    }

    S::load(locale("fr", "FR"));
    for (const Entry &e : everyText(true)) {
        // A space before a question mark, colon, semicolon or closing
        // guillemet; the day-count syntax help alone writes its colons bare,
        // and so does a web address prefix ("https://").
        if (e.key == intl::Key::sloganTips)
            continue;
        for (qsizetype i = 0; i < e.text.size(); ++i) {
            if (e.text.mid(i, 3) == QLatin1String("://"))
                continue;
            if (QStringLiteral("?:;\u00bb").contains(e.text[i]))
                EXPECT_TRUE(i > 0 && (e.text[i - 1] == QLatin1Char(' ') || e.text[i - 1] == QChar(0x00A0)))
                    << "fr " << intl::keyName(e.key).toStdString() << ": " << bytes(e.text);
        }
    }

    S::load(locale("de", "DE"));
    for (const Entry &e : everyText(true)) {
        for (const char *spaced : {" ?", " !", " :", "\u00a0:"})
            EXPECT_FALSE(e.text.contains(QString::fromUtf8(spaced))) << "de " << intl::keyName(e.key).toStdString();
    }

    S::load(locale("pt", "PT"));
    for (const Entry &e : everyText(true)) {
        for (QChar space : {QChar(0x00A0), QChar(0x202F)})
            EXPECT_FALSE(e.text.contains(space)) << "pt " << intl::keyName(e.key).toStdString();
    }

    S::load(locale("nl", "NL"));
    for (const Entry &e : everyText(true)) {
        // Informal address, no fixed spaces, no full-width punctuation; the
        // non-breaking hyphen only inside the SDK notice.
        const std::string key = intl::keyName(e.key).toStdString();
        if (e.key != intl::Key::hourUnit)
            EXPECT_FALSE(e.text.contains(QRegularExpression(QStringLiteral("\\b[Uu]w?\\b")))) << "nl " << key << ": " << bytes(e.text);
        for (QChar c : e.text)
            EXPECT_TRUE(c != QChar(0x00A0) && c != QChar(0x202F) && (c < QChar(0xFF01) || c > QChar(0xFF5E)))
                << "nl " << key << ": " << bytes(e.text);
        if (e.key != intl::Key::privacySdkDesc)
            EXPECT_FALSE(e.text.contains(QChar(0x2011))) << "nl " << key;
    }
    EXPECT_EQ(S::current().privacySdkDesc().count(QChar(0x2011)), 12);

    S::load(locale("ja", "JP"));
    for (const Entry &e : everyText(true)) {
        // Full-width question marks and colons; the half-width colon only
        // before the error of the three error messages, then one space.
        const std::string key = intl::keyName(e.key).toStdString();
        EXPECT_FALSE(e.text.contains(QLatin1Char('?')) || e.text.contains(QLatin1Char('!'))) << "ja " << key;
        const qsizetype colon = e.text.indexOf(QRegularExpression(QStringLiteral(":(?!//)")));  // not in a web address
        if (e.key == intl::Key::pickVideoFailed || e.key == intl::Key::saveFailed || e.key == intl::Key::wendlowFailed)
            EXPECT_EQ(e.text.mid(colon, 2), QStringLiteral(": ")) << "ja " << key;
        else
            EXPECT_EQ(colon, -1) << "ja " << key << ": " << bytes(e.text);
    }

    S::load(locale("ar", "SA"));
    for (const Entry &e : everyText(true)) {
        // Western digits only, Arabic comma, question mark and semicolon, no
        // exclamation mark, ellipsis or fixed space. The Latin comma stays only
        // inside the English motto of the slogan example.
        const std::string key = intl::keyName(e.key).toStdString();
        for (QChar c : e.text) {
            EXPECT_FALSE((c >= QChar(0x0660) && c <= QChar(0x0669)) || (c >= QChar(0x06F0) && c <= QChar(0x06F9)))
                << "ar " << key << ": " << bytes(e.text);
            EXPECT_FALSE(QStringLiteral("!?;\u2026\u00a0").contains(c)) << "ar " << key << ": " << bytes(e.text);
        }
        if (e.key != intl::Key::sloganPlaceholder)
            EXPECT_FALSE(e.text.contains(QLatin1Char(','))) << "ar " << key << ": " << bytes(e.text);
    }
    // The vocalised timer labels are stored as written: normalising them would
    // move each shadda after its vowel.
    for (const QString &vocalised : {S::current().countdownTip(), S::current().countupTip()}) {
        EXPECT_TRUE(vocalised.startsWith(QChar(0x0671))) << bytes(vocalised);
        EXPECT_NE(bytes(vocalised), bytes(vocalised.normalized(QString::NormalizationForm_C)));
    }
}

TEST_F(IntlTest, FurtherCataloguesTakeArgumentsVerbatimThroughTheAccessor)
{
    const QString title = QStringLiteral("Mum's \"big\" {name} %1\nday");
    const struct {
        const char *language, *country, *hoursMinutes;
    } languages[] = {{"de", "DE", "-1 h 0"}, {"es", "ES", "-1 h 0"},       {"fr", "FR", "-1 h 0"},
                     {"pt", "PT", "-1 h 0"}, {"ja", "JP", "-1 時間 0"},    {"nl", "NL", "-1 h 0"},
                     {"ar", "SA", "-1 ساعة 0"}};
    for (const auto &[language, country, hoursMinutes] : languages) {
        const S s = S::load(locale(language, country));
        EXPECT_EQ(s.deleteConfirmContent(title).count(title), 1) << language;
        EXPECT_TRUE(s.wendlowFailed(-3).endsWith(QStringLiteral(" -3"))) << language;
        EXPECT_TRUE(s.saveFailed(title).endsWith(title)) << language;
        EXPECT_TRUE(s.focusDurationHoursMinutes(-1, 0).startsWith(QString::fromUtf8(hoursMinutes))) << language;
    }
}
