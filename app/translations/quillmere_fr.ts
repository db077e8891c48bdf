<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>DialogPrompts</name>
    <message>
        <source>
This file is write-protected. Choose another file.</source>
        <translation>
Ce fichier est protégé en écriture. Choisissez-en un autre.</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;CSV Files (*.csv)</source>
        <translation>Fichiers texte (*.txt);;Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Do not show further errors in this run</source>
        <translation>Ne plus afficher d’erreurs pendant cette exécution</translation>
    </message>
    <message>
        <source>Rewrite</source>
        <translation>Réécrire</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Show Report</source>
        <translation>Afficher le rapport</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Modular Patch Files (*.pch)</source>
        <translation>Fichiers de patch Modular (*.pch)</translation>
    </message>
    <message>
        <source>Show Details…</source>
        <translation>Afficher les détails…</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Arrêter et fermer</translation>
    </message>
    <message>
        <source>Keep Running</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>Forecast</name>
    <message>
        <source>Would be rewritten: %1</source>
        <translation>Seraient réécrits&#xa0;: %1</translation>
    </message>
    <message>
        <source>Would stay unchanged: %1</source>
        <translation>Resteraient inchangés&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not valid patches: %1</source>
        <translation>Patchs non valides&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot be rewritten: %1</source>
        <translation>Ne peuvent pas être réécrits&#xa0;: %1</translation>
    </message>
    <message>
        <source>Share no module with any template: %1</source>
        <translation>Sans module commun avec un modèle&#xa0;: %1</translation>
    </message>
    <message>
        <source>With &quot;Remove old assignments&quot; checked these only lose their own assignments.</source>
        <translation>Avec «&#xa0;Supprimer les anciennes affectations&#xa0;» coché, ceux-ci perdent seulement leurs propres affectations.</translation>
    </message>
    <message>
        <source>Own assignments that would be dropped: %1</source>
        <translation>Affectations propres qui seraient perdues&#xa0;: %1</translation>
    </message>
    <message>
        <source>Modules match by type and name, then by type in order where names differ.</source>
        <translation>Les modules sont associés par type et nom, puis par type dans l’ordre quand les noms diffèrent.</translation>
    </message>
    <message>
        <source>Modules match by type and name.</source>
        <translation>Les modules sont associés par type et nom.</translation>
    </message>
    <message>
        <source>Backup copies are kept as NAME.pch~.</source>
        <translation>Des copies de sauvegarde sont conservées sous NAME.pch~.</translation>
    </message>
    <message>
        <source>No backup copies are kept.</source>
        <translation>Aucune copie de sauvegarde n’est conservée.</translation>
    </message>
    <message>
        <source>Would be rewritten without a backup: %1</source>
        <translation>Seraient réécrits sans sauvegarde&#xa0;: %1</translation>
    </message>
    <message>
        <source>Misc, &quot;Undo Last Run&quot; puts the rewritten files back.</source>
        <translation>Divers, «&#xa0;Annuler la dernière exécution&#xa0;» remet les fichiers réécrits en place.</translation>
    </message>
    <message>
        <source>Template assignments that would not land: %1</source>
        <translation>Affectations des modèles qui n’aboutiraient pas : %1</translation>
    </message>
    <message>
        <source>Parameters the templates address left with no number: %1</source>
        <translation>Paramètres visés par les modèles laissés sans numéro : %1</translation>
    </message>
    <message>
        <source>Targets whose only change is in their morph assignments: %1</source>
        <translation>Cibles dont seul le morph change : %1</translation>
    </message>
    <message numerus="yes">
        <source>Rewrite the %n chosen target patch files?</source>
        <translation>
            <numerusform>Réécrire %n fichier de patch cible choisi&#xa0;?</numerusform>
            <numerusform>Réécrire les %n fichiers de patch cibles choisis&#xa0;?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n own assignments give way to the templates&apos; numbers</source>
        <translation>
            <numerusform>%n affectation propre cède la place aux numéros des modèles</numerusform>
            <numerusform>%n affectations propres cèdent la place aux numéros des modèles</numerusform>
        </translation>
    </message>
    <message>
        <source>Modules match by type and name, then by what they do in their patch&apos;s cables, then by type in order.</source>
        <translation>Les modules sont associés par type et par nom, puis selon ce qu&apos;ils font d&apos;après les câbles de leur patch, puis par type dans l&apos;ordre.</translation>
    </message>
</context>
<context>
    <name>InvalidTargets</name>
    <message>
        <source>not a Nord Modular 3.0 patch</source>
        <translation>pas un patch Nord Modular 3.0</translation>
    </message>
    <message numerus="yes">
        <source>Not patches (%n):</source>
        <translation>
            <numerusform>Pas un patch (%n)&#xa0;:</numerusform>
            <numerusform>Pas des patchs (%n)&#xa0;:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>knob</source>
        <translation>bouton</translation>
    </message>
    <message>
        <source>controller</source>
        <translation>contrôleur</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Cible</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Paramètre</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>no folder for the undo history can be found, as HOME (APPDATA on Windows) is not set</source>
        <translation>aucun dossier ne peut recevoir l’historique d’annulation, car HOME (APPDATA sous Windows) n’est pas défini</translation>
    </message>
    <message>
        <source>File is not a valid Nord Modular 3.0 patch:</source>
        <translation>Ce fichier n’est pas un patch Nord Modular 3.0 valide&#xa0;:</translation>
    </message>
    <message>
        <source>Unable to write new controller and knob assignments to file:</source>
        <translation>Impossible d’écrire les nouvelles affectations de contrôleurs et de boutons dans le fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>Unable to undo the run for file:</source>
        <translation>Impossible d’annuler l’exécution pour le fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Loading template patch files…</source>
        <translation>Chargement des fichiers modèles…</translation>
    </message>
    <message>
        <source>Assigning to patch files…</source>
        <translation>Application aux fichiers de patch…</translation>
    </message>
    <message>
        <source>pair</source>
        <translation>paire</translation>
    </message>
    <message>
        <source>Patches put back:</source>
        <translation>Fichiers de patch restaurés&#xa0;:</translation>
    </message>
    <message>
        <source>failed:</source>
        <translation>échecs&#xa0;:</translation>
    </message>
</context>
<context>
    <name>Reason</name>
    <message>
        <source>the file was changed after the run</source>
        <translation>le fichier a été modifié après l’exécution</translation>
    </message>
    <message>
        <source>the undo history folder </source>
        <translation>le dossier d’historique d’annulation </translation>
    </message>
    <message>
        <source> is not the user&apos;s own (</source>
        <translation> n’appartient pas à l’utilisateur (</translation>
    </message>
    <message>
        <source>its previous content is no longer in the history</source>
        <translation>son contenu précédent n’est plus dans l’historique</translation>
    </message>
    <message>
        <source>the path now leads to another file</source>
        <translation>le chemin mène maintenant à un autre fichier</translation>
    </message>
    <message>
        <source>its modification time cannot be put back: </source>
        <translation>sa date de modification ne peut pas être rétablie&#xa0;: </translation>
    </message>
    <message>
        <source>the undo history cannot be kept: </source>
        <translation>l’historique d’annulation ne peut pas être conservé&#xa0;: </translation>
    </message>
    <message>
        <source>no run is left to undo</source>
        <translation>il ne reste aucune exécution à annuler</translation>
    </message>
    <message>
        <source>the history keeps no run </source>
        <translation>l’historique ne contient aucune exécution </translation>
    </message>
    <message>
        <source>the run </source>
        <translation>l’exécution </translation>
    </message>
    <message>
        <source> cannot be read: </source>
        <translation> ne peut pas être lue&#xa0;: </translation>
    </message>
    <message>
        <source> is going on or being undone</source>
        <translation> est en cours ou en cours d’annulation</translation>
    </message>
    <message>
        <source>the undo cannot be recorded: </source>
        <translation>l’annulation ne peut pas être enregistrée&#xa0;: </translation>
    </message>
    <message>
        <source>the file has no [CustomDump] or [NameDump] line</source>
        <translation>le fichier n’a pas de ligne [CustomDump] ni [NameDump]</translation>
    </message>
    <message>
        <source>is not a regular file of the patch&apos;s owner and group with one link</source>
        <translation>n’est pas un fichier ordinaire à un seul lien, du propriétaire et du groupe du patch</translation>
    </message>
    <message>
        <source>no backup can be kept beside it: </source>
        <translation>aucune copie de sauvegarde ne peut être conservée à côté&#xa0;: </translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>le fichier ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>reading the file failed</source>
        <translation>la lecture du fichier a échoué</translation>
    </message>
    <message>
        <source>larger than </source>
        <translation>plus grand que </translation>
    </message>
    <message>
        <source>a link owned by another user</source>
        <translation>un lien qui appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>the file is gone</source>
        <translation>le fichier a disparu</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the file changed after it was read</source>
        <translation>le fichier a changé après sa lecture</translation>
    </message>
    <message>
        <source>the file has other hard links</source>
        <translation>le fichier a d’autres liens physiques</translation>
    </message>
    <message>
        <source>the file belongs to another user</source>
        <translation>le fichier appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>the file&apos;s group is not one of the user&apos;s groups</source>
        <translation>le groupe du fichier n’est pas l’un des groupes de l’utilisateur</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>the file cannot be opened for writing</source>
        <translation>le fichier ne peut pas être ouvert en écriture</translation>
    </message>
    <message>
        <source>the folder does not take new files</source>
        <translation>le dossier n’accepte pas de nouveaux fichiers</translation>
    </message>
    <message>
        <source>writing the new file to the disk failed</source>
        <translation>l’écriture du nouveau fichier sur le disque a échoué</translation>
    </message>
    <message>
        <source>no new file can be made in the folder</source>
        <translation>aucun nouveau fichier ne peut être créé dans le dossier</translation>
    </message>
    <message>
        <source>writing the new file failed</source>
        <translation>l’écriture du nouveau fichier a échoué</translation>
    </message>
    <message>
        <source>the owner, permissions or attributes cannot be kept</source>
        <translation>le propriétaire, les droits ou les attributs ne peuvent pas être conservés</translation>
    </message>
    <message>
        <source>; an older version another program saved meanwhile was kept as </source>
        <translation>&#xa0;; une version plus ancienne, enregistrée entre-temps par un autre programme, est conservée sous </translation>
    </message>
    <message>
        <source>another file took the new file&apos;s name meanwhile and was kept as </source>
        <translation>un autre fichier a pris entre-temps le nom du nouveau fichier et est conservé sous </translation>
    </message>
    <message>
        <source>the new file cannot take the old one&apos;s place</source>
        <translation>le nouveau fichier ne peut pas prendre la place de l’ancien</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>the file holds no [Header] line followed by the line Version=Nord Modular patch 3.0</source>
        <translation>le fichier ne contient aucune ligne [Header] suivie de la ligne Version=Nord Modular patch 3.0</translation>
    </message>
    <message>
        <source>a Nord Modular patch of version </source>
        <translation>un patch Nord Modular de version </translation>
    </message>
    <message>
        <source>; only 3.0 patches can be read</source>
        <translation>&#xa0;; seuls les patchs 3.0 peuvent être lus</translation>
    </message>
    <message>
        <source>by choice</source>
        <translation>par choix</translation>
    </message>
    <message>
        <source>by type</source>
        <translation>par type</translation>
    </message>
    <message>
        <source>by role</source>
        <translation>par rôle</translation>
    </message>
    <message>
        <source>amp envelope</source>
        <translation>enveloppe d’amplitude</translation>
    </message>
    <message>
        <source>filter envelope</source>
        <translation>enveloppe de filtre</translation>
    </message>
    <message>
        <source>pitch envelope</source>
        <translation>enveloppe de hauteur</translation>
    </message>
    <message>
        <source>mod envelope</source>
        <translation>enveloppe de modulation</translation>
    </message>
    <message>
        <source>main filter</source>
        <translation>filtre principal</translation>
    </message>
    <message>
        <source>side filter</source>
        <translation>filtre secondaire</translation>
    </message>
    <message>
        <source>the new file took the old one&apos;s place, but the old one could be neither put aside nor put back</source>
        <translation>le nouveau fichier a pris la place de l’ancien, mais l’ancien n’a pu être ni mis de côté ni remis en place</translation>
    </message>
    <message>
        <source>; it was kept as </source>
        <translation>; il est conservé sous </translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Dry run, no file changed. Targets that would be rewritten: %1, unchanged: %2, not valid patches: %3, could not be written: %4</source>
        <translation>Essai à blanc, aucun fichier modifié. Cibles qui seraient réécrites&#xa0;: %1, inchangées&#xa0;: %2, patchs non valides&#xa0;: %3, impossibles à écrire&#xa0;: %4</translation>
    </message>
    <message>
        <source>Targets rewritten: %1, unchanged: %2, not valid patches: %3, could not be written: %4</source>
        <translation>Cibles réécrites&#xa0;: %1, inchangées&#xa0;: %2, patchs non valides&#xa0;: %3, impossibles à écrire&#xa0;: %4</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Type de données non valide pour «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Failed to get data for &apos;%1&apos;</source>
        <translation>Impossible de lire les données de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d’écrire les données de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Unable to replace the settings file &apos;%1&apos;</source>
        <translation>Impossible de remplacer le fichier de réglages «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is %2, so the defaults are used; it is replaced at exit</source>
        <translation>Le fichier de réglages «&#xa0;%1&#xa0;» est inutilisable (%2)&#xa0;: les valeurs par défaut sont utilisées, et il sera remplacé à la fermeture</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is %2, so the defaults are used</source>
        <translation>Le fichier de réglages «&#xa0;%1&#xa0;» est inutilisable (%2)&#xa0;: les valeurs par défaut sont utilisées</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is %2, so it is left as it is and the settings are kept in memory only</source>
        <translation>Le fichier de réglages «&#xa0;%1&#xa0;» ne peut être modifié (%2)&#xa0;: il est laissé tel quel et les réglages ne sont gardés qu&apos;en mémoire</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>un tube nommé</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>un périphérique</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>plus de 1 Mio</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>un lien</translation>
    </message>
    <message>
        <source>in a folder that is a link</source>
        <translation>dans un dossier qui est un lien</translation>
    </message>
    <message>
        <source>another user&apos;s</source>
        <translation>appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>in another user&apos;s folder</source>
        <translation>dans le dossier d&apos;un autre utilisateur</translation>
    </message>
</context>
<context>
    <name>ValueWords</name>
    <message>
        <source>Morph %1</source>
        <translation>Morph %1</translation>
    </message>
    <message>
        <source>Knob %1</source>
        <translation>Bouton %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Pedal</source>
        <translation>Pédale</translation>
    </message>
    <message>
        <source>After touch</source>
        <translation>Aftertouch</translation>
    </message>
    <message>
        <source>On/off switch</source>
        <translation>Interrupteur</translation>
    </message>
    <message>
        <source>%1 taken for %2</source>
        <translation>%1 cédé à %2</translation>
    </message>
    <message>
        <source>%1 left out: already used at %2</source>
        <translation>%1 omis&#xa0;: déjà attribué à %2</translation>
    </message>
    <message>
        <source>poly module %1</source>
        <translation>module poly %1</translation>
    </message>
    <message>
        <source>common module %1</source>
        <translation>module common %1</translation>
    </message>
</context>
<context>
    <name>quillmere::BankTree</name>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Would be rewritten</source>
        <translation>Seraient réécrits</translation>
    </message>
</context>
<context>
    <name>quillmere::LibraryMapModel</name>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Drives</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Patches</source>
        <translation>Patchs</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Modèles</translation>
    </message>
</context>
<context>
    <name>quillmere::PairTable</name>
    <message>
        <source>Target</source>
        <translation>Cible</translation>
    </message>
    <message>
        <source>Template Module</source>
        <translation>Module du modèle</translation>
    </message>
    <message>
        <source>Target Module</source>
        <translation>Module cible</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Appariement</translation>
    </message>
</context>
<context>
    <name>quillmere::TAboutBox</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Quillmere, version %1</source>
        <translation>Quillmere, version %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 the Quillmere developers</source>
        <translation>Copyright © 2026 les auteurs de Quillmere</translation>
    </message>
    <message>
        <source>How to use the program is told in Quillmere.txt, the short guide that comes with it.</source>
        <translation>Le mode d’emploi du programme se trouve dans Quillmere.txt, le court guide fourni avec lui.</translation>
    </message>
    <message>
        <source>Suggestions and bug reports:</source>
        <translation>Suggestions et rapports de bogues&#xa0;:</translation>
    </message>
</context>
<context>
    <name>quillmere::TForm1</name>
    <message>
        <source>No template chosen</source>
        <translation>Aucun modèle choisi</translation>
    </message>
    <message>
        <source>Rewrite Patch Files</source>
        <translation>Réécrire les fichiers de patch</translation>
    </message>
    <message>
        <source>Error Writing File</source>
        <translation>Erreur d’écriture du fichier</translation>
    </message>
    <message>
        <source>: no patch file was rewritten.</source>
        <translation>&#xa0;: aucun fichier de patch n’a été réécrit.</translation>
    </message>
    <message>
        <source>Some files failed; their boxes were not shown.</source>
        <translation>Certains fichiers ont échoué&#xa0;; leurs messages n’ont pas été affichés.</translation>
    </message>
    <message>
        <source>Run Finished</source>
        <translation>Exécution terminée</translation>
    </message>
    <message>
        <source>Error Reading File</source>
        <translation>Erreur de lecture du fichier</translation>
    </message>
    <message>
        <source>Choose a Folder of Target Patch Files</source>
        <translation>Choisir un dossier de fichiers de patch cibles</translation>
    </message>
    <message>
        <source>These folders cannot be read; the patch files below the others are taken:</source>
        <translation>Ces dossiers ne peuvent pas être lus&#xa0;; les fichiers de patch sous les autres sont pris&#xa0;:</translation>
    </message>
    <message>
        <source>Error Reading Folder</source>
        <translation>Erreur de lecture du dossier</translation>
    </message>
    <message>
        <source>The only patch files below this folder are the templates:</source>
        <translation>Les seuls fichiers de patch sous ce dossier sont les modèles&#xa0;:</translation>
    </message>
    <message>
        <source>No patch files (*.pch) below folder:</source>
        <translation>Aucun fichier de patch (*.pch) sous le dossier&#xa0;:</translation>
    </message>
    <message>
        <source>No Patch Files</source>
        <translation>Aucun fichier de patch</translation>
    </message>
    <message>
        <source>Open Template Patch Files</source>
        <translation>Ouvrir les fichiers de patch modèles</translation>
    </message>
    <message>
        <source>Open Target Patch Files</source>
        <translation>Ouvrir les fichiers de patch cibles</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>MIDI &amp;controllers</source>
        <translation>&amp;Contrôleurs MIDI</translation>
    </message>
    <message>
        <source>&amp;Knobs</source>
        <translation>&amp;Boutons</translation>
    </message>
    <message>
        <source>MIDI controllers &amp;and knobs</source>
        <translation>Contrôleurs MIDI &amp;et boutons</translation>
    </message>
    <message>
        <source>&amp;Remove old assignments</source>
        <translation>&amp;Supprimer les anciennes affectations</translation>
    </message>
    <message>
        <source>Remove old controller and/or knob assignments from target patch files.</source>
        <translation>Supprimer les anciennes affectations de contrôleurs et/ou de boutons des fichiers de patch cibles.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Misc</source>
        <translation>&amp;Divers</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Remove Registry Information on Exit</source>
        <translation>Effacer les informations du &amp;registre en quittant</translation>
    </message>
    <message>
        <source>Remove &amp;Saved Settings on Exit</source>
        <translation>&amp;Effacer les réglages enregistrés en quittant</translation>
    </message>
    <message>
        <source>Keep &amp;Backup Copies</source>
        <translation>Conserver des copies de &amp;sauvegarde</translation>
    </message>
    <message>
        <source>As&amp;k Before Rewriting</source>
        <translation>&amp;Confirmer avant de réécrire</translation>
    </message>
    <message>
        <source>&amp;Undo Last Run</source>
        <translation>&amp;Annuler la dernière exécution</translation>
    </message>
    <message>
        <source>Match Modules by &amp;Type When Names Differ</source>
        <translation>Associer les modules par &amp;type si les noms diffèrent</translation>
    </message>
    <message>
        <source>Undo Last Run</source>
        <translation>Annuler la dernière exécution</translation>
    </message>
    <message>
        <source>No run is left to undo.</source>
        <translation>Il ne reste aucune exécution à annuler.</translation>
    </message>
    <message>
        <source>Each is put back as it was before that run. A file changed since then is left as it is and named.</source>
        <translation>Chacun est remis tel qu’il était avant cette exécution. Un fichier modifié depuis est laissé tel quel et signalé.</translation>
    </message>
    <message>
        <source>&amp;Recent Templates</source>
        <translation>Modèles &amp;récents</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation> (introuvable)</translation>
    </message>
    <message>
        <source>Recent Templates</source>
        <translation>Modèles récents</translation>
    </message>
    <message>
        <source>These template files are gone, so their list is removed from Recent Templates:</source>
        <translation>Ces fichiers modèles n’existent plus ; leur liste est retirée des Modèles récents :</translation>
    </message>
    <message>
        <source>Checking patch files…</source>
        <translation>Vérification des fichiers de patch…</translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %1 of %n targets.</source>
        <translation>
            <numerusform>Arrêté après %1 cible sur %n.</numerusform>
            <numerusform>Arrêté après %1 cibles sur %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select &amp;template patch files…</source>
        <translation>Choisir les fichiers &amp;modèles…</translation>
    </message>
    <message>
        <source>Assign to &amp;patch files…</source>
        <translation>Appliquer aux fichiers de &amp;patch…</translation>
    </message>
    <message>
        <source>Select &amp;Template Patch Files…</source>
        <translation>Choisir les fichiers &amp;modèles…</translation>
    </message>
    <message>
        <source>Assign To &amp;Patch Files…</source>
        <translation>Appliquer aux fichiers de &amp;patch…</translation>
    </message>
    <message>
        <source>Assign To Patch &amp;Folder…</source>
        <translation>Appliquer à un &amp;dossier de patchs…</translation>
    </message>
    <message>
        <source>&amp;Last Run Report…</source>
        <translation>Rapport de la &amp;dernière exécution…</translation>
    </message>
    <message>
        <source>&amp;What the templates assign…</source>
        <translation>Ce que les &amp;modèles affectent…</translation>
    </message>
    <message>
        <source>Stop after the current batch and close?</source>
        <translation>Arrêter après le lot en cours et fermer&#xa0;?</translation>
    </message>
    <message numerus="yes">
        <source>Undo the run of %1, which rewrote %n patch files?</source>
        <translation>
            <numerusform>Restaurer %n fichier de patch réécrit par l’exécution du %1&#xa0;?</numerusform>
            <numerusform>Restaurer les %n fichiers de patch réécrits par l’exécution du %1&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>Undoing the last run…</source>
        <translation>Restauration de la dernière exécution…</translation>
    </message>
    <message numerus="yes">
        <source>Undo the run of %1, partly undone: %n patches left?</source>
        <translation>
            <numerusform>Restaurer l’exécution du %1, en partie restaurée&#xa0;: %n fichier de patch restant&#xa0;?</numerusform>
            <numerusform>Restaurer l’exécution du %1, en partie restaurée&#xa0;: %n fichiers de patch restants&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo of the run of %1:</source>
        <translation>Restauration de l’exécution du %1&#xa0;:</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n patches are left to put back.</source>
        <translation>
            <numerusform>Arrêté&#xa0;: %n fichier de patch reste à restaurer.</numerusform>
            <numerusform>Arrêté&#xa0;: %n fichiers de patch restent à restaurer.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Put back %Ln patches.</source>
        <translation>
            <numerusform>%Ln fichier de patch restauré.</numerusform>
            <numerusform>%Ln fichiers de patch restaurés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln were changed after the run and kept as they are.</source>
        <translation>
            <numerusform>%Ln avait été modifié après l’exécution et reste tel quel.</numerusform>
            <numerusform>%Ln avaient été modifiés après l’exécution et restent tels quels.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln could not be put back.</source>
        <translation>
            <numerusform>%Ln n’a pas pu être restauré.</numerusform>
            <numerusform>%Ln n’ont pas pu être restaurés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo Finished</source>
        <translation>Restauration terminée</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files were not patches.</source>
        <translation>
            <numerusform>%Ln fichier n’était pas un patch.</numerusform>
            <numerusform>%Ln fichiers n’étaient pas des patchs.</numerusform>
        </translation>
    </message>
    <message>
        <source>Below the folder %1</source>
        <translation>Sous le dossier %1</translation>
    </message>
    <message>
        <source>Assign To Patch Folder</source>
        <translation>Appliquer à un dossier de patchs</translation>
    </message>
    <message>
        <source>Choose the template patch files first, then the folder.</source>
        <translation>Choisissez d’abord les fichiers modèles, puis le dossier.</translation>
    </message>
    <message>
        <source>Match Modules by R&amp;ole, Then by Type</source>
        <translation>Associer les m&amp;odules par rôle, puis par type</translation>
    </message>
    <message>
        <source>Librar&amp;y Controller Map…</source>
        <translation>Carte des contrô&amp;leurs de la bibliothèque…</translation>
    </message>
    <message>
        <source>Put back: %1</source>
        <translation>Restauré&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>quillmere::TLibraryMapWindow</name>
    <message>
        <source>Library Controller Map</source>
        <translation>Carte des contrôleurs de la bibliothèque</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Not valid patches, left out of the templates:</source>
        <translation>Pas des patchs, écartés des modèles :</translation>
    </message>
    <message>
        <source>Save Library Controller Map</source>
        <translation>Enregistrer la carte des contrôleurs de la bibliothèque</translation>
    </message>
    <message>
        <source>Save Sheet</source>
        <translation>Enregistrer la feuille</translation>
    </message>
    <message>
        <source>Error Writing File</source>
        <translation>Erreur d’écriture du fichier</translation>
    </message>
    <message>
        <source>Unable to save the controller map to file:
</source>
        <translation>Impossible d&apos;enregistrer la carte des contrôleurs dans le fichier :
</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Enregistrer…</translation>
    </message>
    <message>
        <source>Save S&amp;heet…</source>
        <translation>Enregistrer la &amp;feuille…</translation>
    </message>
    <message>
        <source>Reading the patches below %1…</source>
        <translation>Lecture des patchs sous %1…</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln patches read.</source>
        <translation>
            <numerusform>Arrêté : %Ln patch lu.</numerusform>
            <numerusform>Arrêté : %Ln patchs lus.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln patches read.</source>
        <translation>
            <numerusform>%Ln patch lu.</numerusform>
            <numerusform>%Ln patchs lus.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are not valid patches.</source>
        <translation>
            <numerusform>%Ln fichier n’est pas un patch.</numerusform>
            <numerusform>%Ln fichiers ne sont pas des patchs.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillmere::TPatchBeforeAfter</name>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Paramètre</translation>
    </message>
    <message>
        <source>Knob before</source>
        <translation>Bouton avant</translation>
    </message>
    <message>
        <source>Controller before</source>
        <translation>Contrôleur avant</translation>
    </message>
    <message>
        <source>Knob after</source>
        <translation>Bouton après</translation>
    </message>
    <message>
        <source>Controller after</source>
        <translation>Contrôleur après</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Before and After: %1</source>
        <translation>Avant et après&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>quillmere::TReportWindow</name>
    <message>
        <source>Last Run Report</source>
        <translation>Rapport de la dernière exécution</translation>
    </message>
    <message>
        <source>No run yet: the report of the next run is shown here.</source>
        <translation>Aucune exécution pour l’instant&#xa0;: le rapport de la prochaine s’affichera ici.</translation>
    </message>
    <message>
        <source>C&amp;hanges</source>
        <translation>&amp;Modifications</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Texte</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Rewrite</source>
        <translation>Réécrire</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>What the Rewrite Would Do</source>
        <translation>Ce que ferait la réécriture</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>Save Last Run Report</source>
        <translation>Enregistrer le rapport de la dernière exécution</translation>
    </message>
    <message>
        <source>Error Writing File</source>
        <translation>Erreur d’écriture du fichier</translation>
    </message>
    <message>
        <source>Unable to save the report to file:
</source>
        <translation>Impossible d’enregistrer le rapport dans le fichier&#xa0;:
</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Enregistrer…</translation>
    </message>
    <message>
        <source>&amp;Banks</source>
        <translation>&amp;Banques</translation>
    </message>
    <message>
        <source>&amp;Pairs</source>
        <translation>&amp;Paires</translation>
    </message>
</context>
<context>
    <name>quillmere::TTemplateTable</name>
    <message>
        <source>What the Templates Assign</source>
        <translation>Ce que les modèles affectent</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Paramètre</translation>
    </message>
    <message>
        <source>Knob</source>
        <translation>Bouton</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Contrôleur</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>not a valid Nord Modular 3.0 patch</source>
        <translation>pas un patch Nord Modular 3.0 valide</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rôle</translation>
    </message>
</context>
</TS>
