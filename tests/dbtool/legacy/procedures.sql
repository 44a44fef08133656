/*
 * The old shape's selectable procedures: NAL, NAL1, NAL_QTY, KASA,
 * CALC_SALDO and SEARCH, computing everything from the documents.
 */

SET TERM ^ ;

/*
 * NAL(PDATE1, PDATE2, PSKLID): stock movement per article.
 *
 * One row per article (ITEM.PLID) with any counted line dated up to PDATE2.
 *   NOMID    the article (PL.ID)
 *   NOMNAME  PL.TEXT, NOMMR PL.MR
 *   NOMPRC   the article's price in leva, with the rates valid on PDATE2
 *   NSQTY    opening stock: incoming minus outgoing quantity dated before
 *            PDATE1
 *   NSPRC    NSQTY x NOMPRC (stock valued at the current price)
 *   DTQTY    incoming quantity dated PDATE1..PDATE2 (both included)
 *   DTPRC    sum of TOT of those incoming lines (what was actually paid)
 *   KTQTY    outgoing quantity dated PDATE1..PDATE2
 *   KTPRC    sum of TOT of those outgoing lines (what was actually charged)
 *   KSQTY    closing stock: NSQTY + DTQTY - KTQTY
 *   KSPRC    KSQTY x NOMPRC
 * A NULL date gives no movement in the period (and no rows for PDATE2).
 */
CREATE OR ALTER PROCEDURE NAL (
    PDATE1 DATE,
    PDATE2 DATE,
    PSKLID INTEGER)
RETURNS (
    NOMID   INTEGER,
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NOMPRC  DOUBLE PRECISION,
    NSQTY   DOUBLE PRECISION,
    NSPRC   DOUBLE PRECISION,
    DTQTY   DOUBLE PRECISION,
    DTPRC   DOUBLE PRECISION,
    KTQTY   DOUBLE PRECISION,
    KTPRC   DOUBLE PRECISION,
    KSQTY   DOUBLE PRECISION,
    KSPRC   DOUBLE PRECISION)
AS
DECLARE VARIABLE REUR DOUBLE PRECISION;
DECLARE VARIABLE RUSD DOUBLE PRECISION;
DECLARE VARIABLE P1 DOUBLE PRECISION;
DECLARE VARIABLE P2 DOUBLE PRECISION;
DECLARE VARIABLE P3 DOUBLE PRECISION;
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    SELECT FIRST 1 REUR, RUSD FROM RATIO
        WHERE RDATE <= :PDATE2 ORDER BY RDATE DESC
        INTO :REUR, :RUSD;
    REUR = COALESCE(REUR, 0);
    RUSD = COALESCE(RUSD, 0);

    FOR SELECT I.PLID,
               SUM(IIF(D.DOCDATE < :PDATE1,
                       IIF(D.DOCTYPE = 0, 1, -1) * COALESCE(I.QTY, 0), 0)),
               SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)),
               SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)),
               SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)),
               SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0))
          FROM DOC D
          JOIN ITEM I ON I.DOCID = D.ID
         WHERE D.DOCDATE <= :PDATE2
           AND D.DOCTYPE IN (0, 1)
           AND D.DOCVOID = 0
           AND (D.ANUL IS NULL OR D.ANUL = 0)
           AND I.VOID = 0
           AND (:PSKLID = 0 OR D.SKLID = :PSKLID)
         GROUP BY I.PLID
          INTO :NOMID, :NSQTY, :DTQTY, :DTPRC, :KTQTY, :KTPRC
    DO
    BEGIN
        NOMNAME = NULL; NOMMR = NULL; P1 = NULL; P2 = NULL; P3 = NULL;
        SELECT TEXT, MR, P1, P2, P3 FROM PL WHERE ID = :NOMID
            INTO :NOMNAME, :NOMMR, :P1, :P2, :P3;
        NOMPRC = ROUND(CASE
                           WHEN COALESCE(P1, 0) <> 0 THEN P1
                           WHEN COALESCE(P2, 0) <> 0 THEN P2 * REUR
                           WHEN COALESCE(P3, 0) <> 0 THEN P3 * RUSD
                           ELSE 0
                       END, 5);
        KSQTY = NSQTY + DTQTY - KTQTY;
        NSPRC = NSQTY * NOMPRC;
        KSPRC = KSQTY * NOMPRC;
        SUSPEND;
    END
END^

/*
 * NAL1(PNUM1, PNUM2, PSKLID): movement per article over a range of
 * document numbers instead of dates.
 *
 * Counts the lines of the documents of both types whose DOCNUM lies in
 * PNUM1..PNUM2 (both included), dated any day; one row per article found.
 * Columns as in NAL, except:
 *   NSQTY, NSPRC  0: a number range has no "before"
 *   KSQTY         DTQTY - KTQTY (the net movement of those documents)
 *   NOMPRC        priced with the rates valid today
 */
CREATE OR ALTER PROCEDURE NAL1 (
    PNUM1  BIGINT,
    PNUM2  BIGINT,
    PSKLID INTEGER)
RETURNS (
    NOMID   INTEGER,
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NOMPRC  DOUBLE PRECISION,
    NSQTY   DOUBLE PRECISION,
    NSPRC   DOUBLE PRECISION,
    DTQTY   DOUBLE PRECISION,
    DTPRC   DOUBLE PRECISION,
    KTQTY   DOUBLE PRECISION,
    KTPRC   DOUBLE PRECISION,
    KSQTY   DOUBLE PRECISION,
    KSPRC   DOUBLE PRECISION)
AS
DECLARE VARIABLE REUR DOUBLE PRECISION;
DECLARE VARIABLE RUSD DOUBLE PRECISION;
DECLARE VARIABLE P1 DOUBLE PRECISION;
DECLARE VARIABLE P2 DOUBLE PRECISION;
DECLARE VARIABLE P3 DOUBLE PRECISION;
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    SELECT FIRST 1 REUR, RUSD FROM RATIO
        WHERE RDATE <= CURRENT_DATE ORDER BY RDATE DESC
        INTO :REUR, :RUSD;
    REUR = COALESCE(REUR, 0);
    RUSD = COALESCE(RUSD, 0);

    FOR SELECT I.PLID,
               SUM(IIF(D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)),
               SUM(IIF(D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)),
               SUM(IIF(D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)),
               SUM(IIF(D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0))
          FROM DOC D
          JOIN ITEM I ON I.DOCID = D.ID
         WHERE D.DOCNUM BETWEEN :PNUM1 AND :PNUM2
           AND D.DOCTYPE IN (0, 1)
           AND D.DOCVOID = 0
           AND (D.ANUL IS NULL OR D.ANUL = 0)
           AND I.VOID = 0
           AND (:PSKLID = 0 OR D.SKLID = :PSKLID)
         GROUP BY I.PLID
          INTO :NOMID, :DTQTY, :DTPRC, :KTQTY, :KTPRC
    DO
    BEGIN
        NOMNAME = NULL; NOMMR = NULL; P1 = NULL; P2 = NULL; P3 = NULL;
        SELECT TEXT, MR, P1, P2, P3 FROM PL WHERE ID = :NOMID
            INTO :NOMNAME, :NOMMR, :P1, :P2, :P3;
        NOMPRC = ROUND(CASE
                           WHEN COALESCE(P1, 0) <> 0 THEN P1
                           WHEN COALESCE(P2, 0) <> 0 THEN P2 * REUR
                           WHEN COALESCE(P3, 0) <> 0 THEN P3 * RUSD
                           ELSE 0
                       END, 5);
        NSQTY = 0;
        NSPRC = 0;
        KSQTY = DTQTY - KTQTY;
        KSPRC = KSQTY * NOMPRC;
        SUSPEND;
    END
END^

/*
 * NAL_QTY(PDATE1, PDATE2, PSKLID): stock quantities per article.
 *
 * The rows and quantities of NAL (NSQTY opening before PDATE1, DTQTY / KTQTY
 * incoming / outgoing in PDATE1..PDATE2, KSQTY closing at PDATE2), without
 * values, plus the article's waste code CODE1 and its name TEXT1 (from PL).
 */
CREATE OR ALTER PROCEDURE NAL_QTY (
    PDATE1 DATE,
    PDATE2 DATE,
    PSKLID INTEGER)
RETURNS (
    NOMID   INTEGER,
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NSQTY   DOUBLE PRECISION,
    DTQTY   DOUBLE PRECISION,
    KTQTY   DOUBLE PRECISION,
    KSQTY   DOUBLE PRECISION,
    CODE1   VARCHAR(16),
    TEXT1   VARCHAR(192))
AS
BEGIN
    FOR SELECT N.NOMID, N.NOMNAME, N.NOMMR, N.NSQTY, N.DTQTY, N.KTQTY, N.KSQTY,
               P.CODE1, P.TEXT1
          FROM NAL(:PDATE1, :PDATE2, :PSKLID) N
          LEFT JOIN PL P ON P.ID = N.NOMID
          INTO :NOMID, :NOMNAME, :NOMMR, :NSQTY, :DTQTY, :KTQTY, :KSQTY,
               :CODE1, :TEXT1
    DO
        SUSPEND;
END^

/*
 * KASA(PDATE1, PDATE2, PSKLID, PFILTER): the rows of the cash book.
 *
 * Every live cash order (KK, DOCVOID 0) dated PDATE1..PDATE2, of one site or
 * of all (PSKLID 0), whose NOTE matches the LIKE pattern PFILTER (a NULL NOTE
 * is taken as ''; a NULL pattern matches everything). All payment ways are
 * returned; the cash book itself keeps PAYWAY 'В БРОЙ'. Rows come by date,
 * receipts before expenses, then by ID.
 *   ID, SKLID       the order and its site; SKLAD the site's name (SKL.NAM)
 *   DOCKIND         'ПКО' for a receipt order (DOCTYPE 0), 'РКО' for an
 *                   expense order (DOCTYPE 1)
 *   DOCTEXT, NOTE, DOCDATE, PAYWAY, PAYCUR, CNAME, CEGN  copied from KK
 *   DOCTIME         NULL: orders carry no time of day
 *   DOCNUMDT        the number of a receipt order, else NULL
 *   DOCNUMKT        the number of an expense order, else NULL
 *   CASHDT, CASHKT  PAYSUM of a receipt / expense order paid 'В БРОЙ', else 0
 *   BANKDT, BANKKT  PAYSUM of a receipt / expense order paid any other way
 *                   (or with no way given), else 0
 *   FPRINTED, ANUL  the order's flags; an annulled order (ANUL 1) is still
 *                   returned, with 0 in all four amounts
 *   POZ             DOCTYPE: the order within a day, receipts first
 */
CREATE OR ALTER PROCEDURE KASA (
    PDATE1  DATE,
    PDATE2  DATE,
    PSKLID  INTEGER,
    PFILTER VARCHAR(256))
RETURNS (
    ID       INTEGER,
    SKLID    INTEGER,
    SKLAD    VARCHAR(64),
    DOCKIND  VARCHAR(8),
    DOCTEXT  VARCHAR(255),
    NOTE     VARCHAR(255),
    DOCDATE  DATE,
    DOCTIME  TIME,
    PAYWAY   VARCHAR(16),
    PAYCUR   VARCHAR(8),
    CNAME    VARCHAR(64),
    CEGN     VARCHAR(16),
    DOCNUMDT INTEGER,
    DOCNUMKT INTEGER,
    CASHDT   DOUBLE PRECISION,
    CASHKT   DOUBLE PRECISION,
    BANKDT   DOUBLE PRECISION,
    BANKKT   DOUBLE PRECISION,
    FPRINTED SMALLINT,
    ANUL     SMALLINT,
    POZ      SMALLINT)
AS
DECLARE VARIABLE DOCTYPE SMALLINT;
DECLARE VARIABLE DOCNUM INTEGER;
DECLARE VARIABLE PAYSUM DOUBLE PRECISION;
DECLARE VARIABLE CASH SMALLINT;
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    PFILTER = COALESCE(PFILTER, '%');
    DOCTIME = NULL;

    FOR SELECT K.ID, K.SKLID, S.NAM, K.DOCTYPE,
               SUBSTRING(K.DOCTEXT FROM 1 FOR 255), K.NOTE, K.DOCDATE,
               K.PAYWAY, K.PAYCUR, K.CNAME, SUBSTRING(K.CEGN FROM 1 FOR 16),
               K.DOCNUM, COALESCE(K.PAYSUM, 0), K.FPRINTED, K.ANUL
          FROM KK K
          LEFT JOIN SKL S ON S.ID = K.SKLID
         WHERE K.DOCDATE BETWEEN :PDATE1 AND :PDATE2
           AND K.DOCVOID = 0
           AND (:PSKLID = 0 OR K.SKLID = :PSKLID)
           AND COALESCE(K.NOTE, '') LIKE :PFILTER
         ORDER BY K.DOCDATE, K.DOCTYPE, K.ID
          INTO :ID, :SKLID, :SKLAD, :DOCTYPE,
               :DOCTEXT, :NOTE, :DOCDATE,
               :PAYWAY, :PAYCUR, :CNAME, :CEGN,
               :DOCNUM, :PAYSUM, :FPRINTED, :ANUL
    DO
    BEGIN
        DOCKIND = CASE DOCTYPE WHEN 0 THEN 'ПКО' WHEN 1 THEN 'РКО' ELSE NULL END;
        DOCNUMDT = IIF(DOCTYPE = 0, DOCNUM, NULL);
        DOCNUMKT = IIF(DOCTYPE = 1, DOCNUM, NULL);
        IF (ANUL = 1) THEN
            PAYSUM = 0;
        CASH = IIF(PAYWAY = 'В БРОЙ', 1, 0);
        CASHDT = IIF(DOCTYPE = 0 AND CASH = 1, PAYSUM, 0);
        CASHKT = IIF(DOCTYPE = 1 AND CASH = 1, PAYSUM, 0);
        BANKDT = IIF(DOCTYPE = 0 AND CASH = 0, PAYSUM, 0);
        BANKKT = IIF(DOCTYPE = 1 AND CASH = 0, PAYSUM, 0);
        POZ = DOCTYPE;
        SUSPEND;
    END
END^

/*
 * CALC_SALDO(PSKLID, PDATE, PFILTER): the cash balance at the end of PDATE.
 *
 * SUMM = PAYSUM of the receipt orders minus PAYSUM of the expense orders
 * that are live (DOCVOID 0), not annulled (ANUL 0 or NULL), paid 'В БРОЙ',
 * dated on or before PDATE, of one site or of all (PSKLID 0), and whose NOTE
 * contains PFILTER. PFILTER is the operator's plain text; it is matched as
 * NOTE LIKE '%' || PFILTER || '%', exactly as the cash book's rows are, so
 * the balance and the rows always agree. Empty or NULL = no filter.
 * Always one row; 0 when nothing counts or PDATE is NULL.
 */
CREATE OR ALTER PROCEDURE CALC_SALDO (
    PSKLID  INTEGER,
    PDATE   DATE,
    PFILTER VARCHAR(256))
RETURNS (
    SUMM DOUBLE PRECISION)
AS
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    SELECT COALESCE(SUM(IIF(K.DOCTYPE = 0, K.PAYSUM, -K.PAYSUM)), 0)
      FROM KK K
     WHERE K.DOCDATE <= :PDATE
       AND K.DOCTYPE IN (0, 1)
       AND K.DOCVOID = 0
       AND (K.ANUL IS NULL OR K.ANUL = 0)
       AND K.PAYWAY = 'В БРОЙ'
       AND (:PSKLID = 0 OR K.SKLID = :PSKLID)
       AND COALESCE(K.NOTE, '') LIKE '%' || COALESCE(:PFILTER, '') || '%'
      INTO :SUMM;
    SUSPEND;
END^

/*
 * SEARCH(PDOC, PMPS, PEEO, PKK, PTEXT): counterparties found in documents.
 *
 * Each flag set to 1 switches on one kind of documents: PDOC purchases and
 * sales (DOC, KIND 'SCRAP'), PMPS vehicle certificates (MPS, 'IUMPS'), PEEO
 * WEEE receptions (EEO, 'IUEEO'), PKK cash orders (KK, 'KNIGA'). Only live
 * rows (DOCVOID 0) are searched; annulled ones count.
 *
 * PTEXT (blanks around it ignored) is looked for anywhere, ignoring case
 * (Cyrillic included), in the person's name CNAME, civil number CEGN,
 * company name CFIRMA and company number: DOC.CINZDDS on purchases and
 * sales (where the forms write it), CFINZDDS elsewhere. An empty PTEXT
 * returns nothing.
 *
 * Rows with the same CEGN, CNAME, CFIRMA and company number are one
 * counterparty; per counterparty and kind one row describes its latest
 * document (the greatest ID):
 *   KIND                 'SCRAP', 'IUMPS', 'IUEEO' or 'KNIGA'
 *   CFIRMA, CNAME, CADR, CEGN, CFMOL, CFADR  from that document
 *   CFINZDDS             its company number (DOC.CINZDDS for 'SCRAP')
 *   MAXID, MAXDOCNUM, MAXDOCDATE  its ID, number and date
 * Rows come ordered by KIND, then by name (CNAME, then CFIRMA).
 */
CREATE OR ALTER PROCEDURE SEARCH (
    PDOC  INTEGER,
    PMPS  INTEGER,
    PEEO  INTEGER,
    PKK   INTEGER,
    PTEXT VARCHAR(64))
RETURNS (
    KIND       VARCHAR(10),
    CFIRMA     VARCHAR(64),
    CNAME      VARCHAR(64),
    CADR       VARCHAR(64),
    CEGN       VARCHAR(16),
    CFINZDDS   VARCHAR(16),
    CFMOL      VARCHAR(64),
    CFADR      VARCHAR(64),
    MAXID      INTEGER,
    MAXDOCNUM  INTEGER,
    MAXDOCDATE DATE)
AS
DECLARE VARIABLE T VARCHAR(64);
BEGIN
    T = TRIM(COALESCE(PTEXT, ''));
    IF (T = '') THEN
        EXIT;

    FOR SELECT R.KIND, R.MAXID
          FROM (SELECT 'SCRAP' AS KIND, MAX(D.ID) AS MAXID,
                       D.CNAME AS N, D.CFIRMA AS F
                  FROM DOC D
                 WHERE :PDOC = 1
                   AND D.DOCVOID = 0
                   AND (D.CNAME CONTAINING :T OR D.CEGN CONTAINING :T
                        OR D.CFIRMA CONTAINING :T OR D.CINZDDS CONTAINING :T)
                 GROUP BY D.CEGN, D.CNAME, D.CFIRMA, D.CINZDDS
                UNION ALL
                SELECT 'IUMPS', MAX(M.ID), M.CNAME, M.CFIRMA
                  FROM MPS M
                 WHERE :PMPS = 1
                   AND M.DOCVOID = 0
                   AND (M.CNAME CONTAINING :T OR M.CEGN CONTAINING :T
                        OR M.CFIRMA CONTAINING :T OR M.CFINZDDS CONTAINING :T)
                 GROUP BY M.CEGN, M.CNAME, M.CFIRMA, M.CFINZDDS
                UNION ALL
                SELECT 'IUEEO', MAX(E.ID), E.CNAME, E.CFIRMA
                  FROM EEO E
                 WHERE :PEEO = 1
                   AND E.DOCVOID = 0
                   AND (E.CNAME CONTAINING :T OR E.CEGN CONTAINING :T
                        OR E.CFIRMA CONTAINING :T OR E.CFINZDDS CONTAINING :T)
                 GROUP BY E.CEGN, E.CNAME, E.CFIRMA, E.CFINZDDS
                UNION ALL
                SELECT 'KNIGA', MAX(K.ID), K.CNAME, K.CFIRMA
                  FROM KK K
                 WHERE :PKK = 1
                   AND K.DOCVOID = 0
                   AND (K.CNAME CONTAINING :T OR K.CEGN CONTAINING :T
                        OR K.CFIRMA CONTAINING :T OR K.CFINZDDS CONTAINING :T)
                 GROUP BY K.CEGN, K.CNAME, K.CFIRMA, K.CFINZDDS) R
         ORDER BY R.KIND, R.N, R.F, R.MAXID DESC
          INTO :KIND, :MAXID
    DO
    BEGIN
        IF (KIND = 'SCRAP') THEN
            SELECT CFIRMA, CNAME, CADR, SUBSTRING(CEGN FROM 1 FOR 16), CINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM DOC WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        ELSE IF (KIND = 'IUMPS') THEN
            SELECT CFIRMA, CNAME, CADR, CEGN, CFINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM MPS WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        ELSE IF (KIND = 'IUEEO') THEN
            SELECT CFIRMA, CNAME, CADR, CEGN, CFINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM EEO WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        ELSE
            SELECT CFIRMA, CNAME, CADR, SUBSTRING(CEGN FROM 1 FOR 16), CFINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM KK WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        SUSPEND;
    END
END^

SET TERM ; ^

COMMIT;
