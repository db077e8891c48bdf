<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Forecast</name>
    <message numerus="yes">
        <source>Rewrite the %n chosen target patch files?</source>
        <translation>
            <numerusform>Rewrite the %n chosen target patch file?</numerusform>
            <numerusform>Rewrite the %n chosen target patch files?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n own assignments give way to the templates&apos; numbers</source>
        <translation>
            <numerusform>%n own assignment gives way to the templates&apos; numbers</numerusform>
            <numerusform>%n own assignments give way to the templates&apos; numbers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InvalidTargets</name>
    <message numerus="yes">
        <source>Not patches (%n):</source>
        <translation>
            <numerusform>Not a patch (%n):</numerusform>
            <numerusform>Not patches (%n):</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillmere::TForm1</name>
    <message numerus="yes">
        <source>Stopped after %1 of %n targets.</source>
        <translation>
            <numerusform>Stopped after %1 of %n target.</numerusform>
            <numerusform>Stopped after %1 of %n targets.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo the run of %1, which rewrote %n patch files?</source>
        <translation>
            <numerusform>Undo the run of %1, which rewrote %n patch file?</numerusform>
            <numerusform>Undo the run of %1, which rewrote %n patch files?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo the run of %1, partly undone: %n patches left?</source>
        <translation>
            <numerusform>Undo the run of %1, partly undone: %n patch left?</numerusform>
            <numerusform>Undo the run of %1, partly undone: %n patches left?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n patches are left to put back.</source>
        <translation>
            <numerusform>Stopped: %n patch is left to put back.</numerusform>
            <numerusform>Stopped: %n patches are left to put back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Put back %Ln patches.</source>
        <translation>
            <numerusform>Put back %Ln patch.</numerusform>
            <numerusform>Put back %Ln patches.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln were changed after the run and kept as they are.</source>
        <translation>
            <numerusform>%Ln was changed after the run and kept as it is.</numerusform>
            <numerusform>%Ln were changed after the run and kept as they are.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln could not be put back.</source>
        <translation>
            <numerusform>%Ln could not be put back.</numerusform>
            <numerusform>%Ln could not be put back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files were not patches.</source>
        <translation>
            <numerusform>%Ln file was not a patch.</numerusform>
            <numerusform>%Ln files were not patches.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillmere::TLibraryMapWindow</name>
    <message numerus="yes">
        <source>Stopped: %Ln patches read.</source>
        <translation>
            <numerusform>Stopped: %Ln patch read.</numerusform>
            <numerusform>Stopped: %Ln patches read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln patches read.</source>
        <translation>
            <numerusform>%Ln patch read.</numerusform>
            <numerusform>%Ln patches read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are not valid patches.</source>
        <translation>
            <numerusform>%Ln file is not a valid patch.</numerusform>
            <numerusform>%Ln files are not valid patches.</numerusform>
        </translation>
    </message>
</context>
</TS>
