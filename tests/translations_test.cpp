// The window's translations as the repository holds them (app/translations/*.ts): every
// message translated, each keeping what the code builds on: its placeholders, a line break
// or a space at either end, and one mnemonic where the source has one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Message {
  QString file;
  QString context;
  QString source;
  bool unfinished = false;
  QStringList forms;  // the translation, or one per plural form
};

QList<Message> ReadMessages(const QString& path) {
  QList<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  QString source;
  bool numerus = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
    } else if (xml.name() == u"source") {
      source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      const bool unfinished = xml.attributes().value(QLatin1String("type")) == u"unfinished";
      messages.append({QFileInfo(path).fileName(), context, source, unfinished, {}});
      if (!numerus) messages.last().forms << xml.readElementText();
    } else if (xml.name() == u"numerusform") {
      messages.last().forms << xml.readElementText();
    }
  }
  // A file that is not well-formed counts as one unfinished message, named by the error.
  if (xml.hasError()) {
    messages.append({QFileInfo(path).fileName(), xml.errorString(), {}, true, {}});
  }
  return messages;
}

QList<Message> AllMessages() {
  QList<Message> messages;
  const QDir folder(QStringLiteral(QUILLMERE_TRANSLATIONS));
  for (const QString& name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
    messages << ReadMessages(folder.filePath(name));
  }
  return messages;
}

// %1 to %99 and %n, in order.
QStringList Placeholders(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%(\\d{1,2}|n)"));
  QStringList found;
  for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
    found << match.captured();
  }
  found.sort();
  return found;
}

// How many letters `text` underlines ("&&" is an ampersand).
int Mnemonics(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') ++count;
    ++i;
  }
  return count;
}

}  // namespace

class TranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryLanguageIsThere();
  void EveryMessageIsTranslated();
  void TranslationKeepsWhatTheCodeNeeds_data();
  void TranslationKeepsWhatTheCodeNeeds();
};

// The build compiles a .ts file for each of its languages, and only those.
void TranslationsTest::EveryLanguageIsThere() {
  QStringList expected;
  for (const QString& language : QStringLiteral(QUILLMERE_LANGUAGES).split(' ')) {
    expected << "quillmere_" + language + ".ts";
  }
  expected.sort();
  const QDir folder(QStringLiteral(QUILLMERE_TRANSLATIONS));
  QCOMPARE(folder.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name), expected);
  for (const QString& name : expected) {
    QVERIFY2(!ReadMessages(folder.filePath(name)).isEmpty(), qPrintable(name));
  }
}

void TranslationsTest::EveryMessageIsTranslated() {
  QStringList untranslated;
  for (const Message& message : AllMessages()) {
    if (message.unfinished || message.forms.isEmpty() || message.forms.contains(QString())) {
      untranslated << message.file + ": " + message.context + ": " + message.source;
    }
  }
  QVERIFY2(untranslated.isEmpty(),
           qPrintable("refresh and translate (CONTRIBUTING.md):\n" + untranslated.join('\n')));
}

void TranslationsTest::TranslationKeepsWhatTheCodeNeeds_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("translation");
  for (const Message& message : AllMessages()) {
    if (message.unfinished) continue;  // EveryMessageIsTranslated names it
    for (const QString& form : message.forms) {
      if (form.isEmpty()) continue;
      const QString row = message.file + ": " + message.context + ": " + message.source;
      QTest::newRow(row.toUtf8().constData()) << message.source << form;
    }
  }
}

void TranslationsTest::TranslationKeepsWhatTheCodeNeeds() {
  QFETCH(QString, source);
  QFETCH(QString, translation);
  QCOMPARE(Placeholders(translation), Placeholders(source));
  QCOMPARE(translation.startsWith('\n'), source.startsWith('\n'));
  QCOMPARE(translation.endsWith('\n'), source.endsWith('\n'));
  // The fixed parts of a reason meet the names between them at their spaces.
  QCOMPARE(translation.startsWith(' '), source.startsWith(' '));
  QCOMPARE(translation.endsWith(' '), source.endsWith(' '));
  QCOMPARE(Mnemonics(translation), Mnemonics(source));
}

QTEST_GUILESS_MAIN(TranslationsTest)

#include "translations_test.moc"
