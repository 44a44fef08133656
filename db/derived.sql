/*
 * Zelvant database: data derived from the documents and kept by triggers,
 * so that reports and the counterparty search read what they need instead
 * of the whole history. Nothing here is ever written by the program.
 *
 * Opening balances. OPENING holds, per kind, site, article and year, what
 * the counted rows dated before 1 January of that year add up to:
 *   KIND 'S'  stock: ARTID the article (ITEM.PLID), QTY purchased minus sold
 *             quantity, CNT how many lines (an article with lines is listed
 *             by NAL even when its stock is 0);
 *   KIND 'C'  cash: ARTID 0, QTY receipts minus expenses paid 'В БРОЙ', CNT
 *             how many orders.
 * Counted rows are those the procedures count: lines (VOID 0) of purchases
 * and sales with DOCVOID 0, ANUL 0 or NULL and a date; cash orders of both
 * types with DOCVOID 0, ANUL 0 or NULL, PAYWAY 'В БРОЙ' and a date.
 * CASH_NOTE_YEAR holds the cash of each year per description (KK.NOTE), for
 * the cash book filtered on the description.
 *
 * Seats never wait for one another on these rows: the triggers on DOC, ITEM
 * and KK only append the change they make to the journal OPENING_MOVE.
 * OPENING_FOLD carries the journal into OPENING; the reports call it through
 * OPENING_REFRESH in a short transaction of its own and read the kept rows,
 * what is left in the journal and the rows of the period's year, so their
 * results never depend on whether a fold has happened.
 *
 * Kept years: each article's rows run without a gap from the year after its
 * first counted line to OPENING_STATE.LASTYR, which never passes the year
 * after the current one; later-dated rows stay in the journal until their
 * year comes. No row is kept for a year after LASTYR: the reports take the
 * opening of LASTYR for any later year (nothing folded lies in between).
 *
 * Counterparty keys: see CPARTY below.
 */

/* ------------------------------------------------------------------ */
/* Kept openings and their journal                                     */
/* ------------------------------------------------------------------ */

CREATE TABLE OPENING (
    KIND   CHAR(1) NOT NULL,
    SKLID  INTEGER NOT NULL,
    ARTID  INTEGER NOT NULL,
    YR     SMALLINT NOT NULL,
    QTY    DOUBLE PRECISION NOT NULL,
    CNT    INTEGER NOT NULL,
    CONSTRAINT PK_OPENING PRIMARY KEY (KIND, SKLID, ARTID, YR)
);
/* The reports read one year of one site or of all: the site is the last
   segment, so both take it as a bounded range. */
CREATE INDEX IX_OPENING_YR_SKL ON OPENING (KIND, YR, SKLID);

CREATE TABLE CASH_NOTE_YEAR (
    SKLID  INTEGER NOT NULL,
    YR     SMALLINT NOT NULL,
    NOTE   VARCHAR(128) NOT NULL,    /* KK.NOTE, '' for none */
    NLEN   SMALLINT NOT NULL,        /* its length: 'a' and 'a ' match LIKE differently */
    SUMM   DOUBLE PRECISION NOT NULL,
    CONSTRAINT PK_CASH_NOTE_YEAR PRIMARY KEY (SKLID, YR, NOTE, NLEN)
);
CREATE INDEX IX_CASH_NOTE_YEAR_YR ON CASH_NOTE_YEAR (YR);

/* Appended by the triggers, emptied by the fold. Rows marked TAKEN belong
   to the fold in progress. */
CREATE TABLE OPENING_MOVE (
    KIND   CHAR(1) NOT NULL,
    SKLID  INTEGER NOT NULL,
    ARTID  INTEGER NOT NULL,
    YR     SMALLINT NOT NULL,        /* the year of the row that changed */
    QTY    DOUBLE PRECISION NOT NULL,
    CNT    INTEGER NOT NULL,
    NOTE   VARCHAR(128),             /* cash only */
    TAKEN  SMALLINT DEFAULT 0 NOT NULL
);
CREATE INDEX IX_OPENING_MOVE ON OPENING_MOVE (KIND, YR, SKLID);

/* One row per kind. GEN moves with every fold: a report that sees it move
   while reading reads again. Updating it is also the fold's lock. */
CREATE TABLE OPENING_STATE (
    KIND   CHAR(1) NOT NULL,
    LASTYR SMALLINT,                 /* NULL: nothing kept yet */
    GEN    INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_OPENING_STATE PRIMARY KEY (KIND)
);
INSERT INTO OPENING_STATE (KIND, LASTYR, GEN) VALUES ('S', NULL, 0);
INSERT INTO OPENING_STATE (KIND, LASTYR, GEN) VALUES ('C', NULL, 0);

/* The fold's working sets, private to its transaction. */
CREATE GLOBAL TEMPORARY TABLE FOLD_MOVE (
    SKLID  INTEGER NOT NULL,
    ARTID  INTEGER NOT NULL,
    YR     SMALLINT NOT NULL,
    QTY    DOUBLE PRECISION NOT NULL,
    CNT    INTEGER NOT NULL
) ON COMMIT DELETE ROWS;
CREATE INDEX IX_FOLD_MOVE_YR ON FOLD_MOVE (YR);

CREATE GLOBAL TEMPORARY TABLE FOLD_RUN (
    SKLID  INTEGER NOT NULL,
    ARTID  INTEGER NOT NULL,
    QTY    DOUBLE PRECISION NOT NULL,
    CNT    INTEGER NOT NULL,
    CONSTRAINT PK_FOLD_RUN PRIMARY KEY (SKLID, ARTID)
) ON COMMIT DELETE ROWS;

/* ------------------------------------------------------------------ */
/* Journal writers                                                     */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

/* The lines of one document, added (PSIGN 1) or taken away (-1), when the
   document counts. */
CREATE OR ALTER PROCEDURE OPENING_MOVE_DOC (
    PDOCID   INTEGER,
    PSKLID   INTEGER,
    PDOCTYPE SMALLINT,
    PDATE    DATE,
    PVOID    SMALLINT,
    PANUL    SMALLINT,
    PSIGN    SMALLINT)
AS
BEGIN
    IF (PDOCTYPE NOT IN (0, 1) OR PVOID IS DISTINCT FROM 0 OR COALESCE(PANUL, 0) <> 0
        OR PDATE IS NULL OR PDOCTYPE IS NULL) THEN
        EXIT;
    INSERT INTO OPENING_MOVE (KIND, SKLID, ARTID, YR, QTY, CNT)
    SELECT 'S', :PSKLID, I.PLID, EXTRACT(YEAR FROM :PDATE),
           :PSIGN * IIF(:PDOCTYPE = 0, 1, -1) * SUM(COALESCE(I.QTY, 0)), :PSIGN * COUNT(*)
      FROM ITEM I
     WHERE I.DOCID = :PDOCID AND I.VOID = 0
     GROUP BY I.PLID;
END^

/*
 * One line added (PSIGN 1) or taken away (-1), when it and its document
 * count. The document is locked: a seat that changes its date, site, type
 * or flags at the same moment would journal its lines without this one, so
 * one of the two is refused at once, as for any record being changed.
 */
CREATE OR ALTER PROCEDURE OPENING_MOVE_LINE (
    PDOCID INTEGER,
    PPLID  INTEGER,
    PQTY   DOUBLE PRECISION,
    PVOID  SMALLINT,
    PSIGN  SMALLINT)
AS
DECLARE VARIABLE SKLID INTEGER;
DECLARE VARIABLE DOCTYPE SMALLINT;
DECLARE VARIABLE DOCDATE DATE;
DECLARE VARIABLE DOCVOID SMALLINT;
DECLARE VARIABLE ANUL SMALLINT;
BEGIN
    IF (PVOID IS DISTINCT FROM 0 OR PDOCID IS NULL) THEN
        EXIT;
    SELECT SKLID, DOCTYPE, DOCDATE, DOCVOID, ANUL FROM DOC WHERE ID = :PDOCID
      WITH LOCK
      INTO :SKLID, :DOCTYPE, :DOCDATE, :DOCVOID, :ANUL;
    IF (ROW_COUNT = 0 OR DOCTYPE NOT IN (0, 1) OR DOCTYPE IS NULL
        OR DOCVOID IS DISTINCT FROM 0 OR COALESCE(ANUL, 0) <> 0 OR DOCDATE IS NULL) THEN
        EXIT;
    INSERT INTO OPENING_MOVE (KIND, SKLID, ARTID, YR, QTY, CNT)
    VALUES ('S', :SKLID, :PPLID, EXTRACT(YEAR FROM :DOCDATE),
            :PSIGN * IIF(:DOCTYPE = 0, 1, -1) * COALESCE(:PQTY, 0), :PSIGN);
END^

CREATE OR ALTER PROCEDURE OPENING_MOVE_CASH (
    PSKLID   INTEGER,
    PDOCTYPE SMALLINT,
    PDATE    DATE,
    PVOID    SMALLINT,
    PANUL    SMALLINT,
    PPAYWAY  VARCHAR(16),
    PPAYSUM  DOUBLE PRECISION,
    PNOTE    VARCHAR(128),
    PSIGN    SMALLINT)
AS
BEGIN
    IF (PDOCTYPE NOT IN (0, 1) OR PDOCTYPE IS NULL OR PVOID IS DISTINCT FROM 0
        OR COALESCE(PANUL, 0) <> 0 OR PPAYWAY IS DISTINCT FROM 'В БРОЙ' OR PDATE IS NULL) THEN
        EXIT;
    INSERT INTO OPENING_MOVE (KIND, SKLID, ARTID, YR, QTY, CNT, NOTE)
    VALUES ('C', :PSKLID, 0, EXTRACT(YEAR FROM :PDATE),
            :PSIGN * IIF(:PDOCTYPE = 0, 1, -1) * COALESCE(:PPAYSUM, 0), :PSIGN,
            COALESCE(:PNOTE, ''));
END^

SET TERM ; ^

/* ------------------------------------------------------------------ */
/* Triggers: every counted change goes to the journal                  */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

/* A document's lines count under its site, type, year and flags. */
CREATE TRIGGER DOC_OPENING FOR DOC ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.ID = OLD.ID AND NEW.SKLID = OLD.SKLID
            AND NEW.DOCTYPE IS NOT DISTINCT FROM OLD.DOCTYPE
            AND EXTRACT(YEAR FROM NEW.DOCDATE) IS NOT DISTINCT FROM EXTRACT(YEAR FROM OLD.DOCDATE)
            AND NEW.DOCVOID IS NOT DISTINCT FROM OLD.DOCVOID
            AND COALESCE(NEW.ANUL, 0) = COALESCE(OLD.ANUL, 0)) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE OPENING_MOVE_DOC(OLD.ID, OLD.SKLID, OLD.DOCTYPE, OLD.DOCDATE,
                                           OLD.DOCVOID, OLD.ANUL, -1);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE OPENING_MOVE_DOC(NEW.ID, NEW.SKLID, NEW.DOCTYPE, NEW.DOCDATE,
                                           NEW.DOCVOID, NEW.ANUL, 1);
END^

CREATE TRIGGER ITEM_OPENING FOR ITEM ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.DOCID IS NOT DISTINCT FROM OLD.DOCID AND NEW.PLID = OLD.PLID
            AND NEW.QTY IS NOT DISTINCT FROM OLD.QTY
            AND NEW.VOID IS NOT DISTINCT FROM OLD.VOID) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE OPENING_MOVE_LINE(OLD.DOCID, OLD.PLID, OLD.QTY, OLD.VOID, -1);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE OPENING_MOVE_LINE(NEW.DOCID, NEW.PLID, NEW.QTY, NEW.VOID, 1);
END^

CREATE TRIGGER KK_OPENING FOR KK ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.SKLID = OLD.SKLID AND NEW.DOCTYPE IS NOT DISTINCT FROM OLD.DOCTYPE
            AND EXTRACT(YEAR FROM NEW.DOCDATE) IS NOT DISTINCT FROM EXTRACT(YEAR FROM OLD.DOCDATE)
            AND NEW.DOCVOID IS NOT DISTINCT FROM OLD.DOCVOID
            AND COALESCE(NEW.ANUL, 0) = COALESCE(OLD.ANUL, 0)
            AND NEW.PAYWAY IS NOT DISTINCT FROM OLD.PAYWAY
            AND NEW.PAYSUM IS NOT DISTINCT FROM OLD.PAYSUM
            AND NEW.NOTE IS NOT DISTINCT FROM OLD.NOTE
            AND CHAR_LENGTH(NEW.NOTE) IS NOT DISTINCT FROM CHAR_LENGTH(OLD.NOTE)) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE OPENING_MOVE_CASH(OLD.SKLID, OLD.DOCTYPE, OLD.DOCDATE, OLD.DOCVOID,
                                            OLD.ANUL, OLD.PAYWAY, OLD.PAYSUM, OLD.NOTE, -1);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE OPENING_MOVE_CASH(NEW.SKLID, NEW.DOCTYPE, NEW.DOCDATE, NEW.DOCVOID,
                                            NEW.ANUL, NEW.PAYWAY, NEW.PAYSUM, NEW.NOTE, 1);
END^

SET TERM ; ^

/* ------------------------------------------------------------------ */
/* Fold, refresh and rebuild                                           */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

/*
 * OPENING_FOLD(PKIND): carries the journal rows of years up to the current
 * one into OPENING (and, for cash, CASH_NOTE_YEAR) and deletes them. It
 * updates the kind's OPENING_STATE row before any kept row, so two folds
 * never run at once: the second fails at once with a lock conflict.
 */
CREATE OR ALTER PROCEDURE OPENING_FOLD (
    PKIND CHAR(1))
AS
DECLARE VARIABLE CAP SMALLINT;
DECLARE VARIABLE LASTYR SMALLINT;
DECLARE VARIABLE FROMYR SMALLINT;
DECLARE VARIABLE TOYR SMALLINT;
DECLARE VARIABLE Y SMALLINT;
BEGIN
    CAP = EXTRACT(YEAR FROM CURRENT_DATE);
    UPDATE OPENING_MOVE SET TAKEN = 1 WHERE KIND = :PKIND AND YR <= :CAP AND TAKEN = 0;
    IF (ROW_COUNT = 0) THEN
        EXIT;
    UPDATE OPENING_STATE SET GEN = GEN + 1 WHERE KIND = :PKIND
        RETURNING LASTYR INTO :LASTYR;

    DELETE FROM FOLD_MOVE;
    DELETE FROM FOLD_RUN;
    INSERT INTO FOLD_MOVE (SKLID, ARTID, YR, QTY, CNT)
    SELECT SKLID, ARTID, YR, SUM(QTY), SUM(CNT)
      FROM OPENING_MOVE
     WHERE KIND = :PKIND AND TAKEN = 1
     GROUP BY SKLID, ARTID, YR;
    IF (PKIND = 'C') THEN
        MERGE INTO CASH_NOTE_YEAR C
        USING (SELECT SKLID, YR, NOTE, CHAR_LENGTH(NOTE) AS NLEN, SUM(QTY) AS SUMM
                 FROM OPENING_MOVE
                WHERE KIND = 'C' AND TAKEN = 1
                GROUP BY SKLID, YR, NOTE, CHAR_LENGTH(NOTE)) M
           ON C.SKLID = M.SKLID AND C.YR = M.YR AND C.NOTE = M.NOTE AND C.NLEN = M.NLEN
         WHEN MATCHED THEN UPDATE SET SUMM = C.SUMM + M.SUMM
         WHEN NOT MATCHED THEN INSERT (SKLID, YR, NOTE, NLEN, SUMM)
                               VALUES (M.SKLID, M.YR, M.NOTE, M.NLEN, M.SUMM);

    SELECT MIN(YR), MAX(YR) + 1 FROM FOLD_MOVE INTO :FROMYR, :TOYR;
    /* A new kept year starts from the stock of the last one. */
    IF (LASTYR IS NULL) THEN
        LASTYR = TOYR;
    WHILE (LASTYR < TOYR) DO
    BEGIN
        INSERT INTO OPENING (KIND, SKLID, ARTID, YR, QTY, CNT)
        SELECT KIND, SKLID, ARTID, YR + 1, QTY, CNT FROM OPENING
         WHERE KIND = :PKIND AND YR = :LASTYR;
        LASTYR = LASTYR + 1;
    END

    /* Year by year: FOLD_RUN sums the changes of the years before Y, which
       is what the opening of Y gains. */
    Y = FROMYR + 1;
    WHILE (Y <= LASTYR) DO
    BEGIN
        MERGE INTO FOLD_RUN R
        USING (SELECT SKLID, ARTID, QTY, CNT FROM FOLD_MOVE WHERE YR = :Y - 1) M
           ON R.SKLID = M.SKLID AND R.ARTID = M.ARTID
         WHEN MATCHED THEN UPDATE SET QTY = R.QTY + M.QTY, CNT = R.CNT + M.CNT
         WHEN NOT MATCHED THEN INSERT (SKLID, ARTID, QTY, CNT)
                               VALUES (M.SKLID, M.ARTID, M.QTY, M.CNT);
        MERGE INTO OPENING O
        USING FOLD_RUN R
           ON O.KIND = :PKIND AND O.SKLID = R.SKLID AND O.ARTID = R.ARTID AND O.YR = :Y
         WHEN MATCHED THEN UPDATE SET QTY = O.QTY + R.QTY, CNT = O.CNT + R.CNT
         WHEN NOT MATCHED THEN INSERT (KIND, SKLID, ARTID, YR, QTY, CNT)
                               VALUES (:PKIND, R.SKLID, R.ARTID, :Y, R.QTY, R.CNT);
        Y = Y + 1;
    END

    DELETE FROM OPENING_MOVE WHERE KIND = :PKIND AND TAKEN = 1;
    UPDATE OPENING_STATE SET LASTYR = :LASTYR WHERE KIND = :PKIND;
    DELETE FROM FOLD_MOVE;
    DELETE FROM FOLD_RUN;
END^

/*
 * OPENING_REFRESH(PKIND): folds the journal in a transaction of its own,
 * committed at once, when it holds anything to fold. When another seat is
 * folding (or the fold fails) the caller reads the journal as it is: the
 * results are the same, only slower.
 */
CREATE OR ALTER PROCEDURE OPENING_REFRESH (
    PKIND CHAR(1))
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM OPENING_MOVE
                 WHERE KIND = :PKIND AND YR <= EXTRACT(YEAR FROM CURRENT_DATE)
                   AND TAKEN = 0)) THEN
    BEGIN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE PROCEDURE OPENING_FOLD(:PKIND);
        WHEN ANY DO
        BEGIN
        END
    END
END^

/*
 * OPENING_REBUILD: throws the kept rows and the journal away and builds
 * them again from DOC, ITEM and KK. For a database filled or repaired while
 * no seat works on it (creation, a generated or restored database); the
 * triggers keep it right from then on.
 */
CREATE OR ALTER PROCEDURE OPENING_REBUILD
AS
BEGIN
    UPDATE OPENING_STATE SET GEN = GEN + 1, LASTYR = NULL;
    DELETE FROM OPENING;
    DELETE FROM CASH_NOTE_YEAR;
    DELETE FROM OPENING_MOVE;

    INSERT INTO OPENING_MOVE (KIND, SKLID, ARTID, YR, QTY, CNT)
    SELECT 'S', D.SKLID, I.PLID, EXTRACT(YEAR FROM D.DOCDATE),
           SUM(IIF(D.DOCTYPE = 0, 1, -1) * COALESCE(I.QTY, 0)), COUNT(*)
      FROM DOC D
      JOIN ITEM I ON I.DOCID = D.ID
     WHERE D.DOCTYPE IN (0, 1) AND D.DOCVOID = 0 AND (D.ANUL IS NULL OR D.ANUL = 0)
       AND D.DOCDATE IS NOT NULL AND I.VOID = 0
     GROUP BY D.SKLID, I.PLID, EXTRACT(YEAR FROM D.DOCDATE);

    INSERT INTO OPENING_MOVE (KIND, SKLID, ARTID, YR, QTY, CNT, NOTE)
    SELECT 'C', K.SKLID, 0, EXTRACT(YEAR FROM K.DOCDATE),
           SUM(IIF(K.DOCTYPE = 0, 1, -1) * COALESCE(K.PAYSUM, 0)), COUNT(*),
           COALESCE(K.NOTE, '')
      FROM KK K
     WHERE K.DOCTYPE IN (0, 1) AND K.DOCVOID = 0 AND (K.ANUL IS NULL OR K.ANUL = 0)
       AND K.PAYWAY = 'В БРОЙ' AND K.DOCDATE IS NOT NULL
     GROUP BY K.SKLID, EXTRACT(YEAR FROM K.DOCDATE), COALESCE(K.NOTE, ''),
              CHAR_LENGTH(COALESCE(K.NOTE, ''));

    EXECUTE PROCEDURE OPENING_FOLD('S');
    EXECUTE PROCEDURE OPENING_FOLD('C');
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ */
/* Counterparty keys                                                   */
/* ------------------------------------------------------------------ */

/*
 * Every counterparty key (the person's civil number and name, the company's
 * name and number: DOC.CINZDDS, CFINZDDS elsewhere) that a live document
 * of each kind has carried: SCRAP (DOC), IUMPS (MPS), IUEEO (EEO), KNIGA
 * (KK). SEARCH scans these instead of every document, then finds the
 * latest live document of each key through the tables' key indexes.
 *
 * Rows are only ever added, with no unique key, so seats never wait for one
 * another here: two seats entering the same new counterparty at once may
 * add it twice, and a key no live document carries any more stays; SEARCH
 * takes the keys as distinct and skips those with no live document.
 */
CREATE TABLE CPARTY (
    KIND    VARCHAR(10) NOT NULL,
    CEGN    VARCHAR(64),
    CNAME   VARCHAR(64),
    CFIRMA  VARCHAR(64),
    CNUM    VARCHAR(16)
);
CREATE INDEX IX_CPARTY_KEY ON CPARTY (KIND, CNAME, CEGN, CFIRMA, CNUM);

/* The latest live document of a key: its newest rows first, so that the
   search reads one or two of them however many the key has. */
CREATE DESCENDING INDEX IX_DOC_CPARTY ON DOC (CNAME, CEGN, CFIRMA, CINZDDS, ID);
CREATE DESCENDING INDEX IX_MPS_CPARTY ON MPS (CNAME, CEGN, CFIRMA, CFINZDDS, ID);
CREATE DESCENDING INDEX IX_EEO_CPARTY ON EEO (CNAME, CEGN, CFIRMA, CFINZDDS, ID);
CREATE DESCENDING INDEX IX_KK_CPARTY ON KK (CNAME, CEGN, CFIRMA, CFINZDDS, ID);

SET TERM ^ ;

CREATE OR ALTER PROCEDURE CPARTY_ADD (
    PKIND   VARCHAR(10),
    PCEGN   VARCHAR(64),
    PCNAME  VARCHAR(64),
    PCFIRMA VARCHAR(64),
    PCNUM   VARCHAR(16))
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM CPARTY
                     WHERE KIND = :PKIND
                       AND CNAME IS NOT DISTINCT FROM :PCNAME
                       AND CEGN IS NOT DISTINCT FROM :PCEGN
                       AND CFIRMA IS NOT DISTINCT FROM :PCFIRMA
                       AND CNUM IS NOT DISTINCT FROM :PCNUM)) THEN
        INSERT INTO CPARTY (KIND, CEGN, CNAME, CFIRMA, CNUM)
        VALUES (:PKIND, :PCEGN, :PCNAME, :PCFIRMA, :PCNUM);
END^

/* CPARTY_REBUILD: the keys again from the documents, for a database filled
   or repaired while no seat works on it. */
CREATE OR ALTER PROCEDURE CPARTY_REBUILD
AS
BEGIN
    DELETE FROM CPARTY;
    INSERT INTO CPARTY (KIND, CEGN, CNAME, CFIRMA, CNUM)
    SELECT DISTINCT 'SCRAP', CEGN, CNAME, CFIRMA, CINZDDS FROM DOC WHERE DOCVOID = 0;
    INSERT INTO CPARTY (KIND, CEGN, CNAME, CFIRMA, CNUM)
    SELECT DISTINCT 'IUMPS', CEGN, CNAME, CFIRMA, CFINZDDS FROM MPS WHERE DOCVOID = 0;
    INSERT INTO CPARTY (KIND, CEGN, CNAME, CFIRMA, CNUM)
    SELECT DISTINCT 'IUEEO', CEGN, CNAME, CFIRMA, CFINZDDS FROM EEO WHERE DOCVOID = 0;
    INSERT INTO CPARTY (KIND, CEGN, CNAME, CFIRMA, CNUM)
    SELECT DISTINCT 'KNIGA', CEGN, CNAME, CFIRMA, CFINZDDS FROM KK WHERE DOCVOID = 0;
END^

/* A live document adds its key whenever it is written: the check is one
   look-up in the key index. */
CREATE TRIGGER DOC_CPARTY FOR DOC ACTIVE AFTER INSERT OR UPDATE POSITION 11 AS
BEGIN
    IF (NEW.DOCVOID = 0) THEN
        EXECUTE PROCEDURE CPARTY_ADD('SCRAP', NEW.CEGN, NEW.CNAME, NEW.CFIRMA, NEW.CINZDDS);
END^

CREATE TRIGGER MPS_CPARTY FOR MPS ACTIVE AFTER INSERT OR UPDATE POSITION 11 AS
BEGIN
    IF (NEW.DOCVOID = 0) THEN
        EXECUTE PROCEDURE CPARTY_ADD('IUMPS', NEW.CEGN, NEW.CNAME, NEW.CFIRMA, NEW.CFINZDDS);
END^

CREATE TRIGGER EEO_CPARTY FOR EEO ACTIVE AFTER INSERT OR UPDATE POSITION 11 AS
BEGIN
    IF (NEW.DOCVOID = 0) THEN
        EXECUTE PROCEDURE CPARTY_ADD('IUEEO', NEW.CEGN, NEW.CNAME, NEW.CFIRMA, NEW.CFINZDDS);
END^

CREATE TRIGGER KK_CPARTY FOR KK ACTIVE AFTER INSERT OR UPDATE POSITION 11 AS
BEGIN
    IF (NEW.DOCVOID = 0) THEN
        EXECUTE PROCEDURE CPARTY_ADD('KNIGA', NEW.CEGN, NEW.CNAME, NEW.CFIRMA, NEW.CFINZDDS);
END^

SET TERM ; ^

COMMIT;
