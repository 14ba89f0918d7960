<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CaptureTexts</name>
    <message numerus="yes">
        <source>the desktop cancelled the screenshot, %n times in a row</source>
        <translation>
            <numerusform>the desktop cancelled the screenshot, %n time in a row</numerusform>
            <numerusform>the desktop cancelled the screenshot, %n times in a row</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message numerus="yes">
        <source>%n examples picked. Click the same spot on more items of this kind, then Learn. Backspace takes the last one back, Escape cancels.</source>
        <translation>
            <numerusform>%n example picked. Click the same spot on more items of this kind, then Learn. Backspace takes the last one back, Escape cancels.</numerusform>
            <numerusform>%n examples picked. Click the same spot on more items of this kind, then Learn. Backspace takes the last one back, Escape cancels.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Learning the item from %n examples...</source>
        <translation>
            <numerusform>Learning the item from %n example...</numerusform>
            <numerusform>Learning the item from %n examples...</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Learned from %n examples: %1 sample pixels tell this item from the rest of the screenshot.</source>
        <translation>
            <numerusform>Learned from %n example: %1 sample pixels tell this item from the rest of the screenshot.</numerusform>
            <numerusform>Learned from %n examples: %1 sample pixels tell this item from the rest of the screenshot.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more lines are wrong and not listed; their items are left out too.</source>
        <translation>
            <numerusform>%n more line is wrong and not listed; its item is left out too.</numerusform>
            <numerusform>%n more lines are wrong and not listed; their items are left out too.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more items match too many places as well.</source>
        <translation>
            <numerusform>%n more item matches too many places as well.</numerusform>
            <numerusform>%n more items match too many places as well.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more items.</source>
        <translation>
            <numerusform>%n more item.</numerusform>
            <numerusform>%n more items.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vekfind</name>
    <message numerus="yes">
        <source>%n more lines cannot be used and are not listed; their items are left out too.</source>
        <translation>
            <numerusform>%n more line cannot be used and is not listed; its item is left out too.</numerusform>
            <numerusform>%n more lines cannot be used and are not listed; their items are left out too.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more items match too many places as well.</source>
        <translation>
            <numerusform>%n more item matches too many places as well.</numerusform>
            <numerusform>%n more items match too many places as well.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more items.</source>
        <translation>
            <numerusform>%n more item.</numerusform>
            <numerusform>%n more items.</numerusform>
        </translation>
    </message>
</context>
</TS>
