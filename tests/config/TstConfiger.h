/*
 * Declares the Qt Test slots for the configuration tests. Each slot ending in _data fills a table
 * of named rows, and QTest runs the slot of the same name without that suffix once per row, which
 * reads its values with QFETCH.
 */
#pragma once

#include <QObject>

// cfg.ini, the scrambled values, the connection strings and the client alias.
class TstConfiger : public QObject
{
    Q_OBJECT
private slots:
    void Scramble_data();
    void Scramble();
    void LoadsDefaultsWithoutFile();
    void LoadsHandWrittenValues_data();
    void LoadsHandWrittenValues();
    void SavedTextsSurviveTheFile_data();
    void SavedTextsSurviveTheFile();
    void SaveWritesBooleansAsDigitsAndHidesSecrets();
    void ServerConnectionKeepsEveryValue_data();
    void ServerConnectionKeepsEveryValue();
    void SaveBuildsConnectionString_data();
    void SaveBuildsConnectionString();
    void OtherProviderUsesStoredString();
    void SaveWritesOrRemovesAlias_data();
    void SaveWritesOrRemovesAlias();
    void AliasWithoutPort();
    void LastLoginIdSurvivesOpenConfiger();
    void DefaultLocationIsBesideTheProgram();
};
